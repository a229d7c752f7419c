#!/usr/bin/env python3
"""Makes the plain group lists data/grupos/grupos_O.ini and grupos_S.ini from the official
classification lists (CSV, `grupo;nombre_grupo;subgrupo;nombre_subgrupo`, UTF-8).

Usage: scripts/grupos-clasificacion.py <obras.csv> <servicios.csv> [<output folder>]

Each list becomes one section [grupos] with letter=name, then one section per letter with
number=name, in the order of the CSV. The output is UTF-8 with a byte-order mark. Run it again
only when the official lists change, and commit what it writes.
"""
import csv
import os
import sys

CABECERA = ["grupo", "nombre_grupo", "subgrupo", "nombre_subgrupo"]


def leer(ruta):
    with open(ruta, encoding="utf-8-sig", newline="") as f:
        filas = list(csv.reader(f, delimiter=";"))
    if not filas or filas[0] != CABECERA:
        sys.exit(f"{ruta}: la cabecera debe ser {';'.join(CABECERA)}")
    grupos = {}  # letter -> (name, [(number, name)]), in file order
    for n, fila in enumerate(filas[1:], start=2):
        if not fila:
            continue
        if len(fila) != 4 or not all(c.strip() for c in fila):
            sys.exit(f"{ruta}, línea {n}: se esperan cuatro campos no vacíos")
        letra, nombre, numero, subnombre = (c.strip() for c in fila)
        if len(letra) != 1 or not letra.isalpha() or not numero.isdigit():
            sys.exit(f"{ruta}, línea {n}: grupo o subgrupo no válido")
        if any(c in v for v in (nombre, subnombre) for c in "=\n[]"):
            sys.exit(f"{ruta}, línea {n}: un nombre no puede llevar '=', '[' ni ']'")
        actual = grupos.setdefault(letra, (nombre, []))
        if actual[0] != nombre:
            sys.exit(f"{ruta}, línea {n}: el grupo {letra} tiene dos nombres")
        if any(numero == s for s, _ in actual[1]):
            sys.exit(f"{ruta}, línea {n}: el subgrupo {letra}-{numero} está repetido")
        actual[1].append((numero, subnombre))
    return grupos


def escribir(grupos, origen, ruta):
    lineas = [
        f"; Groups and subgroups, made by scripts/grupos-clasificacion.py from {origen}.",
        "; Do not edit: change the official list and run the script again.",
        "[grupos]",
    ]
    lineas += [f"{letra}={nombre}" for letra, (nombre, _) in grupos.items()]
    for letra, (_, subgrupos) in grupos.items():
        lineas += ["", f"[{letra}]"] + [f"{numero}={nombre}" for numero, nombre in subgrupos]
    with open(ruta, "w", encoding="utf-8-sig", newline="\n") as f:
        f.write("\n".join(lineas) + "\n")


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    salida = sys.argv[3] if len(sys.argv) == 4 else os.path.join(os.path.dirname(__file__), "..", "data", "grupos")
    os.makedirs(salida, exist_ok=True)
    for origen, nombre in ((sys.argv[1], "grupos_O.ini"), (sys.argv[2], "grupos_S.ini")):
        escribir(leer(origen), os.path.basename(origen), os.path.join(salida, nombre))


if __name__ == "__main__":
    main()
