"""What the desktop scripts share: pumping the accessibility bus, keys, focus events, and waiting.

Every check of a desktop script waits for the condition it checks, up to a generous limit
(ESPERA, or VELMORAN_ESPERA seconds when set), never reading once after a fixed pause: on a busy
machine a window, a focus move or a grid's content can come seconds late.
"""
import os
import subprocess
import time

import pyatspi
from gi.repository import GLib

ESPERA = float(os.environ.get("VELMORAN_ESPERA", "90"))


def bombear(segundos):
    """Lets the accessibility bus deliver its events for `segundos`."""
    contexto = GLib.MainContext.default()
    fin = time.monotonic() + segundos
    while time.monotonic() < fin:
        while contexto.iteration(False):
            pass
        time.sleep(0.01)


def esperar(condicion, segundos=ESPERA, paso=0.2):
    """The first true value of condicion() within `segundos`, or None."""
    fin = time.monotonic() + segundos
    while True:
        try:
            valor = condicion()
        except Exception:  # an object that went away while we looked: look again
            valor = None
        if valor:
            return valor
        if time.monotonic() >= fin:
            return None
        bombear(paso)


def aplicacion():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "velmoran":
            return app
    return None


def tecla(*nombres, pausa=0.0):
    for n in nombres:
        subprocess.run(["xdotool", "key", "--clearmodifiers", n], check=True)
        if pausa:
            bombear(pausa)


# ---- focus events, as a screen reader follows them

class Foco:
    """The object that took the focus last, and how many focus events have arrived."""

    def __init__(self):
        self.obj = None
        self.eventos = 0
        pyatspi.Registry.registerEventListener(self._al_enfocar, "object:state-changed:focused")

    def _al_enfocar(self, evento):
        if evento.detail1:
            self.obj = evento.source
            self.eventos += 1

    def tras(self, *nombres, espera=ESPERA, calma=0.3):
        """Sends the keys and answers the object that holds the focus once it has moved and
        settled (no further focus event for `calma` seconds), or None when it never moves."""
        antes = self.eventos
        tecla(*nombres)
        if not esperar(lambda: self.eventos > antes, espera, 0.02):
            return None
        while True:
            visto = self.eventos
            bombear(calma)
            sincronizar(self.obj)
            if self.eventos == visto:
                return self.obj


def sincronizar(obj):
    """A round trip to the program through `obj`: the events it sent before answering are then
    delivered, so a late focus move is not taken for the next key's."""
    try:
        obj.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    except Exception:
        pass  # no component, or gone: nothing to wait for
    bombear(0.02)
