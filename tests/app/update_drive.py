#!/usr/bin/python3
"""Drives the running program over AT-SPI through a whole update, as a screen reader would:
logs in, opens the update window by the main window's third large button, presses
"开始更新", waits until both fetched programs have run (each leaves "<name>.ran" in the
application folder), checks the server's versions are shown, and goes back to the main window.
   update_drive.py PASSWORD APP_DIR"""
import os, sys, pyatspi
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from atspi import wait_for, named, frame, press

password, app_dir = sys.argv[1], sys.argv[2]

login = wait_for("login window", lambda: frame("登录Orvalin"))
wait_for("password field", lambda: named(login, "密码")).queryEditableText().setTextContents(password)
press(wait_for("login button", lambda: named(login, "登 录", pyatspi.ROLE_PUSH_BUTTON)))
main = wait_for("main window", lambda: frame("Orvalin"))
press(wait_for("update button", lambda: named(main, "Ardel升级", pyatspi.ROLE_PUSH_BUTTON)))
update = wait_for("update window", lambda: frame("Orvalin升级"))
wait_for("installed version", lambda: named(update, "Orvalin程序版本：2.00.0074"))
press(wait_for("start button", lambda: named(update, "开始更新", pyatspi.ROLE_PUSH_BUTTON)))
for program in ("ProgramNew.exe", "keyword.exe"):
    marker = os.path.join(app_dir, program + ".ran")
    wait_for(program + " started", lambda: os.path.exists(marker), limit=90)
wait_for("server version", lambda: named(update, "Orvalin主程序版本：2.00.0100"))
wait_for("server database version", lambda: named(update, "黑名单网址数据库版本：2026.12.12"))
press(wait_for("back button", lambda: named(update, "返回主界面", pyatspi.ROLE_PUSH_BUTTON)))
wait_for("main window again", lambda: frame("Orvalin"))
print("driven: login -> main window -> update run (both programs started) -> main window")
