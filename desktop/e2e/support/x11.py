#!/usr/bin/python3
# What the desktop suite reads of the screen outside the web view, which WebDriver does not
# see: the whole screen as a PNG (the toolkit's menus and dialogs included), and the toolkit's
# widgets of one process through the accessibility bus (their role, name and whether they are
# shown), the web content left out.
#   x11.py shot OUT.png
#   x11.py widgets PID      -> JSON list of {role, name, showing} of that process's windows
import json
import sys

import gi


def shot(path):
    gi.require_version('Gdk', '3.0')
    from gi.repository import Gdk
    root = Gdk.get_default_root_window()
    pixbuf = Gdk.pixbuf_get_from_window(root, 0, 0, root.get_width(), root.get_height())
    pixbuf.savev(path, 'png', [], [])


# The page's own tree is large and read through WebDriver: not walked here.
SKIPPED = {'document web', 'document frame', 'embedded'}


def widgets(pid):
    gi.require_version('Atspi', '2.0')
    from gi.repository import Atspi
    found = []

    def walk(node, depth):
        if node is None or depth > 40:
            return
        try:
            role = node.get_role_name()
            name = node.get_name() or ''
            showing = node.get_state_set().contains(Atspi.StateType.SHOWING)
        except Exception:
            return
        found.append({'role': role, 'name': name, 'showing': showing})
        if role in SKIPPED:
            return
        for i in range(node.get_child_count()):
            try:
                walk(node.get_child_at_index(i), depth + 1)
            except Exception:
                pass

    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        try:
            if app is None or app.get_process_id() != pid:
                continue
        except Exception:
            continue
        for j in range(app.get_child_count()):
            walk(app.get_child_at_index(j), 0)
    print(json.dumps(found))


if __name__ == '__main__':
    if sys.argv[1] == 'shot':
        shot(sys.argv[2])
    elif sys.argv[1] == 'widgets':
        widgets(int(sys.argv[2]))
    else:
        sys.exit('usage: x11.py shot OUT.png | widgets PID')
