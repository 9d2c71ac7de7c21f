"""What the AT-SPI drivers of the end-to-end tests share: finding the program, its windows and
their controls by accessible name, and pressing a control, as a screen reader would."""
import time, pyatspi

def wait_for(what, probe, limit=30):
    end = time.time() + limit
    while time.time() < end:
        found = probe()
        if found is not None and found is not False:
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

def press(node, names=("Press", "press", "click", "Toggle", "toggle")):
    action = node.queryAction()
    for i in range(action.nActions):
        if action.getName(i) in names:
            return action.doAction(i)
    return action.doAction(0)
