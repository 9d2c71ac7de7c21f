#!/usr/bin/python3
"""Drives the running program over AT-SPI as a screen reader would: logs in, opens the keyword
window by the main window's second large button, types a keyword, ticks the share box, adds
and saves it, and goes back; then opens the interception history from the settings menu,
deletes the first record and goes back. Checks the keyword file, the mail the server
recorded and the history file.
   keywords_drive.py PASSWORD APP_DIR MAIL_LOG"""
import base64, json, os, sys, time, pyatspi
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from atspi import wait_for, named, frame, press

password, app_dir, mail_log = sys.argv[1], sys.argv[2], sys.argv[3]
keyword = "测试 关键词"

def read(name):
    try:
        with open(os.path.join(app_dir, name), "rb") as f:
            return f.read()
    except OSError:
        return None

def answered_promptly(what, call):
    """The program answers the accessibility bus within 250 ms."""
    start = time.monotonic()
    value = call()
    ms = (time.monotonic() - start) * 1000
    assert ms < 250, "{} took {:.0f} ms".format(what, ms)
    return value

def mails():
    try:
        with open(mail_log, encoding="utf-8") as f:
            return [json.loads(line) for line in f if line.strip()]
    except OSError:
        return []

login = wait_for("login window", lambda: frame("登录Orvalin"))
wait_for("password field", lambda: named(login, "密码")).queryEditableText().setTextContents(password)
press(wait_for("login button", lambda: named(login, "登 录", pyatspi.ROLE_PUSH_BUTTON)))

main = wait_for("main window", lambda: frame("Orvalin"))
press(wait_for("keywords button", lambda: named(main, "词库管理", pyatspi.ROLE_PUSH_BUTTON)))
window = wait_for("keyword window", lambda: frame("用户敏感词管理"))
edit = wait_for("keyword box", lambda: named(window, "在这里输入您要添加的关键词", pyatspi.ROLE_TEXT))
edit.queryEditableText().setTextContents(keyword)
share = wait_for("share box", lambda: named(window, "同意将新添加的关键词和其他用户共享"))
press(share)
wait_for("share box ticked", lambda: share.getState().contains(pyatspi.STATE_CHECKED))
press(wait_for("add button", lambda: named(window, "添 加", pyatspi.ROLE_PUSH_BUTTON)))
press(wait_for("save button", lambda: named(window, "保 存", pyatspi.ROLE_PUSH_BUTTON)))
saved = wait_for("saved keyword file",
                 lambda: read("user.mv") if keyword.encode("gbk") in (read("user.mv") or b"") else None)
assert saved == "赌博\r\nexample\r\n{}\r\n".format(keyword).encode("gbk"), saved
mail = wait_for("keyword report", lambda: next(
    (m for m in mails() if base64.b64decode(m["body"]) == keyword.encode()), None))
assert mail["tls"] and mail["login"] == "parent", mail
assert mail["subject"] == "Orvalin关键词上报", mail
press(wait_for("back button", lambda: named(window, "返 回", pyatspi.ROLE_PUSH_BUTTON)))

main = wait_for("main window again", lambda: frame("Orvalin"))
before = read("jl.wvh").split(b"\r\n")
press(wait_for("history menu item", lambda: named(main, "查看拦截记录")))
history = wait_for("history window", lambda: frame("查看拦截历史记录"))
records = wait_for("record list", lambda: named(history, "拦截记录"))
wait_for("records shown", lambda: records.childCount > 0 or None)
# The second record is 50 MB long: shown cut, with a mark, and read out without delay.
answered_promptly("the number of records", lambda: records.childCount)
long_record = answered_promptly("the long record", lambda: records.getChildAtIndex(1).name)
assert long_record.startswith("超长记录 xxx") and long_record.endswith("…"), long_record[:40]
assert len(long_record) < 2000, len(long_record)
try:
    records.queryTable().addRowSelection(0)
except NotImplementedError:
    press(records.getChildAtIndex(0))
press(wait_for("delete selected", lambda: named(history, "删除选定记录", pyatspi.ROLE_PUSH_BUTTON)))
wait_for("rewritten history", lambda: read("jl.wvh") == b"\r\n".join(before[1:]) or None)
press(wait_for("back to main", lambda: named(history, "返回主界面", pyatspi.ROLE_PUSH_BUTTON)))
wait_for("main window at the end", lambda: frame("Orvalin"))
print("driven: login -> keywords (added, saved, reported over TLS) -> history (one deleted) -> main")
