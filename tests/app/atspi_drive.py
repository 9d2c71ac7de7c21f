#!/usr/bin/python3
"""Drives the running program as a screen reader would, over AT-SPI: types the password into
the login window by its accessible name, presses the login button, then the main window's
first large button, and checks the protection window appears.
   atspi_drive.py PASSWORD"""
import sys, time, pyatspi

def wait_for(what, probe, limit=15):
    end = time.time() + limit
    while time.time() < end:
        found = probe()
        if found is not None:
            return found
        time.sleep(0.2)
    raise SystemExit("not found: " + what)

def app():
    for a in pyatspi.Registry.getDesktop(0):
        if a is not None and a.name == "Orvalin":
            return a

def named(root, name, role=None):
    return pyatspi.findDescendant(
        root, lambda n: n is not None and n.name == name and (role is None or n.getRole() == role),
        breadth_first=True)

def frame(title):
    a = app()
    if a is None:
        return None
    for w in a:
        if w is not None and w.name == title and w.getState().contains(pyatspi.STATE_SHOWING):
            return w

def press(node):
    action = node.queryAction()
    for i in range(action.nActions):
        if action.getName(i) in ("Press", "press", "click"):
            return action.doAction(i)
    return action.doAction(0)

login = wait_for("login window", lambda: frame("登录Orvalin"))
field = wait_for("password field", lambda: named(login, "密码"))
field.queryEditableText().setTextContents(sys.argv[1])
press(wait_for("login button", lambda: named(login, "登 录", pyatspi.ROLE_PUSH_BUTTON)))
main = wait_for("main window", lambda: frame("Orvalin"))
button = wait_for("protection button", lambda: named(main, "不良信息防护", pyatspi.ROLE_PUSH_BUTTON))
press(button)
protection = wait_for("protection window", lambda: frame("不良信息防护"))
wait_for("back button", lambda: named(protection, "返 回", pyatspi.ROLE_PUSH_BUTTON))
print("driven: login -> main window -> protection window")
