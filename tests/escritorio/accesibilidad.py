#!/usr/bin/python3
"""The editor through the accessibility stack (AT-SPI), as a screen reader sees it.

Runs on the desktop of tests/support/escritorio-prueba. Starts the real program on a prepared
data root with each fixture application, and on every page of the editor checks, through pyatspi:
  - every control that can take the focus has a non-empty Spanish name;
  - Tab, sent as key events, walks the controls in the reading order the layouts give
    (velmoran-cli orden), skipping disabled and read-only ones; Shift+Tab walks it back;
  - Ctrl+PgDn enters the next page with the focus on its first control.

  accesibilidad.py <bin folder> <fixtures folder>
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

import pyatspi

from comun import ESPERA, Foco, aplicacion, bombear, esperar, tecla

BIN, FIXTURES = sys.argv[1], sys.argv[2]

fallos = []


def fallo(texto):
    print("FALLO: " + texto, flush=True)
    fallos.append(texto)


foco = Foco()


def enfocado_tras(nombre):
    """Sends a key and answers the object that takes the focus after it."""
    return foco.tras(nombre)


# ---- the tree

def estado(obj):
    try:
        return obj.getState()
    except Exception:
        return None


CONTENEDORES = (pyatspi.ROLE_TABLE, pyatspi.ROLE_TREE_TABLE, pyatspi.ROLE_LIST, pyatspi.ROLE_TREE)
CELDAS = (pyatspi.ROLE_TABLE_CELL, pyatspi.ROLE_TABLE_ROW, pyatspi.ROLE_LIST_ITEM,
          pyatspi.ROLE_TABLE_COLUMN_HEADER, pyatspi.ROLE_TABLE_ROW_HEADER, pyatspi.ROLE_TREE_ITEM)
AÑO = {"PBEdit1", "UpDown1", "CheckBox1"}


def recorrer(obj, profundidad=0):
    """The objects under obj; the cells of grids and lists are not controls of their own."""
    if obj is None or profundidad > 40:
        return
    yield obj
    try:
        if obj.getRole() in CONTENEDORES:
            return
    except Exception:
        return
    try:
        n = obj.childCount
    except Exception:
        return
    for i in range(n):
        try:
            hijo = obj.getChildAtIndex(i)
        except Exception:
            continue
        yield from recorrer(hijo, profundidad + 1)




def visibles(obj):
    s = estado(obj)
    return s is not None and s.contains(pyatspi.STATE_SHOWING)


def pagina_en_pantalla(app):
    for obj in recorrer(app):
        # The tab sheet of the page on screen (its scroll box and controls lie under it).
        if obj.name.startswith("Página ") and obj.getRole() != pyatspi.ROLE_PAGE_TAB and visibles(obj):
            return obj
    return None


SOLO_LECTURA = getattr(pyatspi, "STATE_READ_ONLY", None)


def rotulo(obj):
    """A drop-down list's name on Linux is its current item; its caption is the label that
    labels it (the labelled-by relation), as Orca reads it."""
    try:
        for r in obj.getRelationSet():
            if r.getRelationType() == pyatspi.RELATION_LABELLED_BY and r.getNTargets() > 0:
                return r.getTarget(0).name
    except Exception:
        pass
    return obj.name


def nombre_parada(obj):
    """The name the reading order knows a stop by: a radio button stands for its group, a grid's
    cell for its grid."""
    rol = obj.getRole()
    if rol == pyatspi.ROLE_RADIO_BUTTON and obj.parent is not None:
        return obj.parent.name
    if rol in CELDAS:
        p = obj.parent
        while p is not None and p.getRole() not in CONTENEDORES:
            p = p.parent
        if p is not None:
            return p.name
    if rol == pyatspi.ROLE_COMBO_BOX:
        return rotulo(obj)
    return obj.name


def alcanzable(obj):
    s = estado(obj)
    if s is None or not s.contains(pyatspi.STATE_SHOWING) or not s.contains(pyatspi.STATE_SENSITIVE):
        return False
    if not s.contains(pyatspi.STATE_FOCUSABLE):
        return False
    if obj.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY, pyatspi.ROLE_PASSWORD_TEXT) \
            and (not s.contains(pyatspi.STATE_EDITABLE) or s.contains(SOLO_LECTURA)):
        return False  # read-only: Tab leaves it out
    return True


# The fixtures hold a company CIF and a representative's NIF that their exit rules refuse: the
# walk types valid ones, as a user would.
CIF_VALIDO = "A58818501"
NIF_VALIDO = "12345678Z"


def completar(obj):
    try:
        valor = {"NIF/CIF": CIF_VALIDO, "NIF": NIF_VALIDO}.get(obj.name if obj is not None else None)
        if valor and obj.queryText().getText(0, -1) != valor:
            subprocess.run(["xdotool", "key", "End", "shift+Home"], check=True)
            subprocess.run(["xdotool", "type", valor], check=True)
            bombear(0.3)
    except NotImplementedError:
        pass


def coincide(nombre, esperado):
    return nombre == esperado or nombre.startswith(esperado + ", año ")


# ---- one application


def cerrar_avisos(app):
    """Accepts the message boxes of a first start (Enter is their default button)."""
    for obj in recorrer(app):
        if obj.getRole() in (pyatspi.ROLE_ALERT,) and visibles(obj):
            tecla("Return")
            return True
    return False


def orden_esperado(tipo, pagina):
    salida = subprocess.run([os.path.join(BIN, "velmoran-cli"), "orden", tipo, str(pagina)],
                            check=True, capture_output=True, text=True).stdout
    filas = [linea.split("\t") for linea in salida.splitlines() if linea]
    return [(campo, nombre) for _, campo, nombre in filas]


PAGINAS_VISIBLES = [0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 16, 17, 19]


def probar(fixture, tipo):
    raiz = tempfile.mkdtemp(prefix="velmoran-a11y-")
    os.chmod(raiz, 0o700)
    datos = os.path.join(raiz, "velmoran")
    os.makedirs(datos)
    solicitud = os.path.join(datos, os.path.basename(fixture))
    shutil.copy(fixture, solicitud)
    entorno = dict(os.environ, VELMORAN_DIR=datos, LC_ALL="C.UTF-8")
    programa = subprocess.Popen([os.path.join(BIN, "velmoran"), solicitud], env=entorno)
    try:
        app = esperar(aplicacion)
        if app is None:
            fallo(f"{fixture}: el programa no aparece en el árbol de accesibilidad")
            return

        def editor_listo():
            cerrar_avisos(app)
            return pagina_en_pantalla(app)

        if not esperar(editor_listo):
            fallo(f"{fixture}: no se ve ninguna página del editor")
            return
        # To the last page (Ctrl+PgUp wraps); then Ctrl+PgDn enters each page in turn.
        if enfocado_tras("ctrl+Prior") is None:
            fallo(f"{fixture}: Ctrl+RePág no pone el foco en ningún control")
            return
        anterior = esperar(lambda: pagina_en_pantalla(app))
        for pagina in PAGINAS_VISIBLES:
            entrado = enfocado_tras("ctrl+Next")
            # The page that has replaced the one before on screen.
            caja = esperar(lambda: (lambda c: c if c is not None and c.name != anterior.name else None)(
                pagina_en_pantalla(app)))
            if caja is None:
                fallo(f"{fixture}: página {pagina}: no se ve")
                continue
            anterior = caja
            objetos = [o for o in recorrer(caja) if alcanzable(o)]
            for o in objetos:
                if not nombre_parada(o).strip() or not re.search(r"[a-záéíóúñ]", nombre_parada(o), re.I):
                    fallo(f"{fixture}: página {caja.name}: un control ({o.getRoleName()}) no tiene nombre")
            nombres = [nombre_parada(o) for o in objetos]
            filas = [(c, n) for c, n in orden_esperado(tipo, pagina) if any(coincide(m, n) for m in nombres)]
            esperado = [n for _, n in filas]
            if not esperado:
                continue
            primero = next((n for c, n in filas if c not in AÑO), None)
            if entrado is None or not coincide(nombre_parada(entrado), primero):
                fallo(f"{fixture}: {caja.name}: al entrar, el foco está en "
                      f"«{nombre_parada(entrado) if entrado else None}», no en «{primero}»")
            # Shift+Tab from the first field goes back to the tab row (through the year controls);
            # Tab walks the page from there.
            for _ in range(5):
                o = enfocado_tras("shift+Tab")
                if o is None or o.getRole() in (pyatspi.ROLE_PAGE_TAB_LIST, pyatspi.ROLE_PAGE_TAB):
                    break
            else:
                fallo(f"{fixture}: {caja.name}: Mayús+Tab no vuelve a la fila de pestañas")
            visto = []
            for _ in range(len(esperado) + 8):
                if len(visto) == len(esperado):
                    break
                o = enfocado_tras("Tab")
                if o is not None and o.getRole() == pyatspi.ROLE_PUSH_BUTTON and o.parent is not None \
                        and o.parent.parent is not None and o.parent.parent.getRole() == pyatspi.ROLE_ALERT:
                    fallo(f"{fixture}: {caja.name}: un aviso interrumpe el tabulador tras «{visto[-1] if visto else ''}»")
                    enfocado_tras("Return")
                    break
                completar(o)
                nombre = nombre_parada(o) if o is not None else "(nada)"
                if o is not None and o.getRole() == pyatspi.ROLE_RADIO_BUTTON and visto and visto[-1] == nombre:
                    continue  # another button of the same radio group
                visto.append(nombre)
            if len(visto) != len(esperado) or not all(coincide(v, e) for v, e in zip(visto, esperado)):
                for k, (v, e) in enumerate(zip(visto, esperado)):
                    if not coincide(v, e):
                        fallo(f"{fixture}: {caja.name}: parada {k + 1} del tabulador: «{v}», esperada «{e}»")
                        break
            # And back: Shift+Tab walks the same stops in reverse.
            atras = []
            for _ in range(len(esperado) + 8):
                if len(atras) == len(esperado) - 1:
                    break
                o = enfocado_tras("shift+Tab")
                nombre = nombre_parada(o) if o is not None else "(nada)"
                if o is not None and o.getRole() == pyatspi.ROLE_RADIO_BUTTON and atras and atras[-1] == nombre:
                    continue
                atras.append(nombre)
            inverso = list(reversed(esperado[:-1]))
            for k, (v, e) in enumerate(zip(atras, inverso)):
                if not coincide(v, e):
                    fallo(f"{fixture}: {caja.name}: Mayús+Tab, parada {k + 1}: «{v}», esperada «{e}»")
                    break
            print(f"{fixture}: {caja.name}: {len(esperado)} paradas", flush=True)
    finally:
        programa.terminate()
        try:
            programa.wait(10)
        except subprocess.TimeoutExpired:
            programa.kill()
            programa.wait()
        shutil.rmtree(raiz, ignore_errors=True)


probar(os.path.join(FIXTURES, "obras.pol"), "O")
probar(os.path.join(FIXTURES, "servicios.pol"), "S")
if fallos:
    print(f"{len(fallos)} fallos", flush=True)
    sys.exit(1)
print("correcto", flush=True)
