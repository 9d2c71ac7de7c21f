#!/usr/bin/python3
"""Drives the running program as a screen reader would, over AT-SPI: types the password into
the login window by its accessible name, presses the login button, then the main window's
first large button, and checks the protection window appears.
   atspi_drive.py PASSWORD"""
import os, sys, pyatspi
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from atspi import wait_for, named, frame, press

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
