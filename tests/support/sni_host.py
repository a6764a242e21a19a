#!/usr/bin/python3
# A tray host's stand-in on the session bus, for the end-to-end scripts.
#   sni_host.py host        registers as StatusNotifierItem host and prints
#                           each item the watcher knows or learns, one a
#                           line, with the process id behind it
#   sni_host.py aktivieren  sends Activate, as a host does for a click, to
#                           every item the watcher knows; exit 1 when none
#   sni_host.py menue       prints the entries of each item's menu, read
#                           through com.canonical.dbusmenu as a panel reads
#                           it, one "id label" a line; exit 1 when no item
#                           has a menu
#   sni_host.py waehlen L   clicks the entry labelled L in that menu, as a
#                           panel does; exit 1 when there is none
import os
import sys

from gi.repository import Gio, GLib

WATCHER = "org.kde.StatusNotifierWatcher"
PFAD = "/StatusNotifierWatcher"


def bus():
    return Gio.bus_get_sync(Gio.BusType.SESSION, None)


def eintraege(b):
    antwort = b.call_sync(WATCHER, PFAD, "org.freedesktop.DBus.Properties", "Get",
                          GLib.Variant("(ss)", (WATCHER, "RegisteredStatusNotifierItems")),
                          GLib.VariantType("(v)"), Gio.DBusCallFlags.NONE, 5000, None)
    return list(antwort.unpack()[0])


def zeigen(b, eintrag):
    try:
        pid = b.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                          "GetConnectionUnixProcessID", GLib.Variant("(s)", (ziel(eintrag)[0],)),
                          GLib.VariantType("(u)"), Gio.DBusCallFlags.NONE, 5000, None).unpack()[0]
    except GLib.Error:
        pid = 0
    print(eintrag, pid, flush=True)


def ziel(eintrag):
    # An entry is a bus name, or a bus name with the object's path after it.
    if "/" in eintrag:
        i = eintrag.index("/")
        return eintrag[:i], eintrag[i:]
    return eintrag, "/StatusNotifierItem"


def host():
    b = bus()
    name = "org.kde.StatusNotifierHost-%d" % os.getpid()
    Gio.bus_own_name_on_connection(b, name, Gio.BusNameOwnerFlags.NONE, None, None)
    b.call_sync(WATCHER, PFAD, WATCHER, "RegisterStatusNotifierHost", GLib.Variant("(s)", (name,)),
                None, Gio.DBusCallFlags.NONE, 5000, None)

    def neu(_b, _sender, _pfad, _schnitt, _signal, werte):
        zeigen(b, werte.unpack()[0])

    b.signal_subscribe(None, WATCHER, "StatusNotifierItemRegistered", PFAD, None,
                       Gio.DBusSignalFlags.NONE, neu)
    for e in eintraege(b):
        zeigen(b, e)
    print("HOST " + name, flush=True)
    GLib.MainLoop().run()


def aktivieren():
    b = bus()
    liste = eintraege(b)
    for e in liste:
        dienst, pfad = ziel(e)
        b.call_sync(dienst, pfad, "org.kde.StatusNotifierItem", "Activate",
                    GLib.Variant("(ii)", (0, 0)), None, Gio.DBusCallFlags.NONE, 5000, None)
    return 0 if liste else 1


def menues(b):
    for e in eintraege(b):
        dienst, pfad = ziel(e)
        menue = b.call_sync(dienst, pfad, "org.freedesktop.DBus.Properties", "Get",
                            GLib.Variant("(ss)", ("org.kde.StatusNotifierItem", "Menu")),
                            GLib.VariantType("(v)"), Gio.DBusCallFlags.NONE, 5000,
                            None).unpack()[0]
        if menue in ("", "/", "/NO_DBUSMENU"):
            continue
        _rev, (_id, _eig, kinder) = b.call_sync(
            dienst, menue, "com.canonical.dbusmenu", "GetLayout",
            GLib.Variant("(iias)", (0, -1, [])), GLib.VariantType("(u(ia{sv}av))"),
            Gio.DBusCallFlags.NONE, 5000, None).unpack()
        yield dienst, menue, [(k[0], k[1].get("label", "")) for k in kinder]


def menue():
    gefunden = False
    for _dienst, _pfad, liste in menues(bus()):
        gefunden = True
        for nummer, text in liste:
            print(nummer, text, flush=True)
    return 0 if gefunden else 1


def waehlen(text):
    b = bus()
    for dienst, pfad, liste in menues(b):
        for nummer, label in liste:
            if label == text:
                b.call_sync(dienst, pfad, "com.canonical.dbusmenu", "Event",
                            GLib.Variant("(isvu)", (nummer, "clicked", GLib.Variant("i", 0), 0)),
                            None, Gio.DBusCallFlags.NONE, 5000, None)
                return 0
    return 1


if __name__ == "__main__":
    befehl = sys.argv[1:2]
    if befehl == ["host"]:
        sys.exit(host())
    if befehl == ["menue"]:
        sys.exit(menue())
    if befehl == ["waehlen"]:
        sys.exit(waehlen(sys.argv[2]))
    sys.exit(aktivieren())
