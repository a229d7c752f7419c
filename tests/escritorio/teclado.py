#!/usr/bin/python3
"""A keyboard-only run of the real program, under openbox, with key events only (xdotool).

First start on a fresh data root (no configuration) holding a pending works application: the
control panel opens; Space ticks it and Enter opens it; Alt+2 shows page 2, whose first group grid takes a new
group with a subgroup other than the first through Insert and the groups window (arrows, Tab,
Enter); the administrators' table takes a row through Insert and its row editor, which Escape
then closes; Ctrl+S saves, Ctrl+Shift+V validates, Ctrl+Shift+B drafts the PDF (the converter
beside the program; without a PDF viewer the program says where the draft is), Ctrl+Shift+Y
rehearses an accepted submission against the local service; Ctrl+P closes the editor and opens the
panel again, where Space and Enter reopen the application, which shows (Alt+2) the new group and
the new row. Every key goes through `xdotool key --clearmodifiers` while this script listens to
the focus events, as a screen reader does. The accessibility tree (pyatspi) is only read, never acted on.

  teclado.py <bin folder> <fixtures folder>
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

import pyatspi

import comun
from comun import Foco, aplicacion, bombear, esperar

BIN, FIXTURES = sys.argv[1], sys.argv[2]


def tecla(*nombres):
    comun.tecla(*nombres, pausa=0.3)


def recorrer(obj, profundidad=0):
    if obj is None or profundidad > 40:
        return
    yield obj
    try:
        if obj.getRole() in (pyatspi.ROLE_TABLE, pyatspi.ROLE_LIST):
            return
        hijos = [obj.getChildAtIndex(i) for i in range(obj.childCount)]
    except Exception:
        return
    for h in hijos:
        yield from recorrer(h, profundidad + 1)




def mostrado(obj):
    try:
        return obj.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:
        return False


def buscar(app, condicion):
    for obj in recorrer(app):
        try:
            if condicion(obj) and mostrado(obj):
                return obj
        except Exception:
            pass
    return None




foco = Foco()


def celdas(tabla):
    t = tabla.queryTable()
    return [[t.getAccessibleAt(f, c).name for c in range(t.nColumns)] for f in range(t.nRows)]


def texto_aviso(alerta):
    return " ".join(o.name for o in recorrer(alerta) if o.getRole() == pyatspi.ROLE_LABEL and o.name)


def contestar(app, alerta, textos, pregunta):
    """Answers a message box: Enter (its default button), or the key `pregunta` for a box with a
    "No" button; waits until the box is gone."""
    textos.append(texto_aviso(alerta))
    con_no = any(o.getRole() == pyatspi.ROLE_PUSH_BUTTON and o.name.replace("&", "") == "No" for o in recorrer(alerta))
    tecla(pregunta if con_no else "Return")
    esperar(lambda: not mostrado(alerta))


def aviso(app):
    return buscar(app, lambda o: o.getRole() == pyatspi.ROLE_ALERT)


def esperar_contestando(app, condicion, textos, segundos=comun.ESPERA, pregunta="Return"):
    """Waits for condicion(), answering every message box that shows meanwhile (their texts go
    to `textos`); answers condicion()'s value, or None."""
    fin = time.monotonic() + segundos
    while time.monotonic() < fin:
        alerta = aviso(app)
        if alerta is not None:
            contestar(app, alerta, textos, pregunta)
            continue
        try:
            valor = condicion()
        except Exception:
            valor = None
        if valor:
            return valor
        bombear(0.2)
    return None


def aceptar_avisos(app, segundos=2.0, pregunta="Return"):
    """Answers every message box that shows within `segundos` of the last one; returns their texts.
    Only for boxes that may or may not come: a step whose outcome can be seen waits for it with
    esperar_contestando."""
    textos = []
    while esperar(lambda: aviso(app), segundos):
        contestar(app, aviso(app), textos, pregunta)
    return textos


def tab_hasta(app, condicion, veces=60):
    vistos = []
    o = foco.obj
    for _ in range(veces):
        try:
            if o is not None and condicion(o):
                return o
            # The fixture's representative NIF is refused by its rule: type a valid one.
            if o is not None and o.name == "NIF" and o.queryText().getText(0, -1) != "12345678Z":
                tecla("End", "shift+Home")
                subprocess.run(["xdotool", "type", "12345678Z"], check=True)
            vistos.append(f"{o.getRoleName()}:{o.name}" if o is not None else "-")
        except Exception as e:
            vistos.append(f"? {e}")
        o = foco.tras("Tab")
    print("  paradas vistas:", vistos[:40], flush=True)
    return None


def pares_grupos(app):
    """The (group, subgroup) pairs of every group grid of page 2."""
    pares = []
    for o in recorrer(app):
        try:
            if o.getRole() == pyatspi.ROLE_TABLE and o.name.startswith("Grupo / Subgrupo"):
                pares += [(f[0], f[1]) for f in celdas(o) if len(f) >= 2 and f[0]]
        except Exception:
            pass
    return sorted(pares)


ADMINISTRADORES = "Consejo de administración o administradores"


def filas_administradores(app):
    tabla = buscar(app, lambda o: o.getRole() == pyatspi.ROLE_TABLE and o.name == ADMINISTRADORES)
    return None if tabla is None else [f for f in celdas(tabla) if any(f)]


def ir_a_administradores(app):
    """Ctrl+PgDn, one page at a time (each taken before the next key), to the administrators'."""
    for _ in range(20):
        if esperar(lambda: filas_administradores(app) is not None, 2):
            return True
        foco.tras("ctrl+Next")
    return False


def dentro_de_editor(obj):
    """Whether `obj` lies in a page of the editor (not in a message box or another window)."""
    try:
        while obj is not None:
            if obj.getRole() == pyatspi.ROLE_ALERT:
                return False
            if obj.getRole() in (pyatspi.ROLE_PAGE_TAB_LIST, pyatspi.ROLE_PAGE_TAB) \
                    or obj.name.startswith("Página "):
                return True  # a page, or the editor's row of page tabs
            obj = obj.parent
    except Exception:
        return False
    return False


def fallar(texto):
    print("FALLO: " + texto, flush=True)
    sys.exit(1)


def paso(texto):
    print("· " + texto, flush=True)


raiz = tempfile.mkdtemp(prefix="velmoran-teclado-")
os.chmod(raiz, 0o700)
datos = os.path.join(raiz, "velmoran")
os.makedirs(os.path.join(datos, "pendientes"))
shutil.copy(os.path.join(FIXTURES, "obras.pol"), os.path.join(datos, "pendientes", "obras.pol"))
# No PDF viewer on the program's PATH (not even the desktop's opener): the draft must say where it is.
sin_visor = os.path.join(raiz, "bin")
os.makedirs(sin_visor)
entorno = dict(os.environ, VELMORAN_DIR=datos, LC_ALL="C.UTF-8", PATH=sin_visor)
programa = subprocess.Popen([os.path.join(BIN, "velmoran")], env=entorno)
try:
    app = esperar(aplicacion)
    if app is None:
        fallar("el programa no aparece en el árbol de accesibilidad")

    def panel():
        alerta = aviso(app)
        if alerta is not None:
            contestar(app, alerta, [], "Return")  # a first-start notice: its default button
            return None
        return buscar(app, lambda o: o.getRole() == pyatspi.ROLE_TABLE and o.name == "Solicitudes")

    lista = esperar(panel)
    if lista is None:
        fallar("no se abre el panel de control")
    paso("panel abierto")
    tecla("space", "Return")
    avisos_apertura = []

    def en_editor():
        """A page of the editor on screen with the keyboard in it."""
        pagina = buscar(app, lambda o: o.getRole() != pyatspi.ROLE_PAGE_TAB and o.name.startswith("Página "))
        return pagina if pagina is not None and foco.obj is not None and dentro_de_editor(foco.obj) else None

    # The opening's own notices (the fixture's CIF) are answered with their default button.
    if esperar_contestando(app, en_editor, avisos_apertura) is None:
        fallar("Espacio e Intro en el panel no abren la solicitud")
    print("  avisos al abrir:", avisos_apertura + aceptar_avisos(app), flush=True)
    paso("solicitud abierta desde el panel")

    # The fixture's CIF is refused by its rule: type a valid one on page 2.
    tecla("alt+2")
    grid = esperar(lambda: buscar(app, lambda o: o.getRole() == pyatspi.ROLE_TABLE and o.name.startswith("Grupo / Subgrupo")))
    if grid is None:
        fallar("Alt+2 no muestra la página 2 con sus cuadrículas de grupos")
    cif = tab_hasta(app, lambda o: o.name == "NIF/CIF")
    if cif is None:
        fallar("el tabulador no llega al campo NIF/CIF de la página 2")
    tecla("End", "shift+Home")
    subprocess.run(["xdotool", "type", "A58818501"], check=True)
    avisos = []
    # Tab leaves the field once its rule has taken the CIF (and any notice is answered).
    siguiente = foco.tras("Tab")
    if esperar_contestando(app, lambda: foco.obj is not None and foco.obj.name != "NIF/CIF"
                           and dentro_de_editor(foco.obj), avisos) is None:
        fallar(f"el CIF válido no deja salir del campo: {siguiente.name if siguiente else None}, {avisos}")
    print("  avisos tras el CIF:", avisos, flush=True)
    antes = pares_grupos(app)
    # Tab to the first group grid.
    if tab_hasta(app, lambda o: o.name.startswith("Grupo / Subgrupo")
                 or (o.parent is not None and o.parent.name.startswith("Grupo / Subgrupo"))) is None:
        fallar("el tabulador no llega a la primera cuadrícula de grupos")
    tecla("Insert")
    ventana = esperar(lambda: buscar(app, lambda o: o.name == "Seleccionar Grupo y Subgrupo"))
    if ventana is None:
        fallar("Insert en la cuadrícula de grupos no abre la ventana de grupos")
    paso("ventana de grupos abierta con Insert")
    # The third group (C), then Tab to its subgroups and the third of them (3).
    tecla("Down", "Down", "Tab", "Down", "Down", "Return")
    esperado = sorted(antes + [("C", "3")])
    avisos = []
    if esperar_contestando(app, lambda: pares_grupos(app) == esperado, avisos) is None:
        fallar(f"el teclado no ha añadido el grupo C, subgrupo 3: {antes} -> {pares_grupos(app)}, {avisos}")
    print("  avisos del grupo:", avisos, flush=True)
    tecla("Escape")
    if not esperar(lambda: buscar(app, lambda o: o.name == "Seleccionar Grupo y Subgrupo") is None):
        fallar("Escape no cierra la ventana de grupos")
    despues = pares_grupos(app)
    print(f"  grupos: {antes} -> {despues}", flush=True)
    if ("C", "3") in antes or despues != esperado:
        fallar("el teclado no ha añadido el grupo C, subgrupo 3")
    paso("grupo C, subgrupo 3 (no el primero) añadido")

    if not ir_a_administradores(app):
        fallar("Ctrl+AvPág no llega a la página de los administradores")
    admin_antes = filas_administradores(app)
    if tab_hasta(app, lambda o: o.name == ADMINISTRADORES
                 or (o.parent is not None and o.parent.name == ADMINISTRADORES)) is None:
        fallar("el tabulador no llega a la tabla de administradores")
    tecla("Insert")
    apellidos = esperar(lambda: buscar(app, lambda o: o.getRole() == pyatspi.ROLE_TEXT and o.name.startswith("Apellidos")))
    if apellidos is None:
        fallar("Insert en la tabla de administradores no abre su editor de filas")
    # Typing starts once the row editor holds the keyboard.
    if not esperar(lambda: foco.obj is not None and foco.obj.name.startswith("Apellidos")):
        fallar("el editor de filas no toma el teclado")
    subprocess.run(["xdotool", "type", "--delay", "30", "GARCIA LOPEZ\tANA\tVOCAL\t12345678Z"], check=True)
    if not esperar(lambda: apellidos.queryText().getText(0, -1) == "GARCIA LOPEZ"):
        fallar("el editor de filas no recibe lo escrito")
    tecla("Return")
    fila = ["GARCIA LOPEZ", "ANA", "VOCAL", "12345678Z"]
    avisos = []
    admin_despues = esperar_contestando(app, lambda: (lambda f: f if f is not None and fila in f else None)(
        filas_administradores(app)), avisos)
    print("  avisos del administrador:", avisos, flush=True)
    tecla("Escape")
    if admin_despues is None or len(admin_despues) != len(admin_antes) + 1:
        fallar(f"el editor de filas no ha escrito el administrador: {filas_administradores(app)}")
    if not esperar(lambda: buscar(app, lambda o: o.getRole() == pyatspi.ROLE_TEXT and o.name.startswith("Apellidos")) is None):
        fallar("Escape no cierra el editor de filas")
    paso("fila de administradores añadida con Insert, Intro y Escape")

    tecla("ctrl+s")
    avisos = []
    if esperar_contestando(app, lambda: buscar(app, lambda o: "Guardado a las" in (o.name or "")), avisos) is None:
        fallar(f"Ctrl+S no guarda: {avisos}")
    print("  avisos al guardar:", avisos, flush=True)
    tecla("ctrl+shift+v")
    avisos = []
    esperar_contestando(app, lambda: any("correctos" in a for a in avisos), avisos)
    if not any("correctos" in a for a in avisos):
        fallar(f"Ctrl+Mayús+V no da la solicitud por correcta: {avisos}")
    paso("validada")

    borradores = os.path.join(datos, "borradores")
    borrador = os.path.join(borradores, "obras.pdf")
    tecla("ctrl+shift+b")
    # Without a PDF viewer the program says where the draft is and offers its folder: "No".
    avisos = []
    esperar_contestando(app, lambda: any("ningún visor" in a for a in avisos), avisos, pregunta="Escape")
    print("  avisos del borrador:", avisos, flush=True)
    if not avisos:
        fallar("Ctrl+Mayús+B no dice nada del borrador")
    if not (os.path.isfile(borrador) and open(borrador, "rb").read(5) == b"%PDF-"):
        fallar(f"Ctrl+Mayús+B no ha generado el borrador {borrador}")
    if not any(borrador in a and "ningún visor" in a for a in avisos):
        fallar(f"el aviso del borrador no dice dónde está: {avisos}")
    paso("borrador en PDF generado")

    tecla("ctrl+shift+y")
    dialogo = esperar(lambda: buscar(app, lambda o: o.name == "Ensayar envío"))
    if dialogo is None:
        fallar("Ctrl+Mayús+Y no abre el ensayo del envío")
    tecla("Return")  # the accepted answer, the first
    avisos = []
    esperar_contestando(app, lambda: any("ENSAYO-" in a for a in avisos), avisos, pregunta="Escape")
    print("  avisos del ensayo:", avisos, flush=True)
    if not any("ENSAYO-" in a for a in avisos):
        fallar(f"el ensayo aceptado no da su número: {avisos}")
    ensayo = os.path.join(borradores, "obras (ensayo).pdf")
    if not esperar(lambda: os.path.isfile(ensayo)):
        fallar(f"el ensayo aceptado no deja su PDF {ensayo}")
    paso("envío ensayado y aceptado")

    tecla("ctrl+p")
    # "¿Desea guardar los datos?" and the like: Enter takes the default.
    if esperar_contestando(app, lambda: buscar(app, lambda o: o.getRole() == pyatspi.ROLE_TABLE
                                               and o.name == "Solicitudes"), []) is None:
        fallar("Ctrl+P no vuelve al panel de control")
    tecla("space", "Return")
    if esperar_contestando(app, en_editor, []) is None:
        fallar("Espacio e Intro en el panel no reabren la solicitud")
    tecla("alt+2")
    # The reopened application fills its grids after the page shows: wait for what is checked.
    if esperar(lambda: pares_grupos(app) == despues) is None:
        fallar(f"la solicitud reabierta no tiene el grupo añadido: {pares_grupos(app)}")
    if not ir_a_administradores(app) or esperar(lambda: filas_administradores(app) == admin_despues) is None:
        fallar(f"la solicitud reabierta no tiene el administrador añadido: {filas_administradores(app)}")
    paso("reabierta desde el panel con el grupo y el administrador guardados")
    print("correcto", flush=True)
finally:
    programa.terminate()
    try:
        programa.wait(10)
    except subprocess.TimeoutExpired:
        programa.kill()
        programa.wait()
    shutil.rmtree(raiz, ignore_errors=True)
