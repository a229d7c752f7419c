#pragma once
// The tform page format: reading a page file (XML in the encoding its declaration names),
// checking every element, attribute and style against the documented subset, and building the
// tree of styled nodes the layout works on.
#include "EstiloTform.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QString>

#include <memory>
#include <vector>

// Deepest element nesting of a page file, counted from its root (`tforms` or `tform` is level 1).
// Real pages use about a dozen levels. Reading, building, laying out and freeing the tree follow
// the nesting, so the limit keeps a hostile file far from the end of the stack.
inline constexpr int kProfundidadMaximaTform = 256;

// Empties `hijos`, freeing the subtrees below with an explicit stack instead of one nested
// destructor call per level, so that freeing never depends on the depth of the tree.
template <class Nodo>
void LiberarHijos(std::vector<std::unique_ptr<Nodo>> &hijos)
{
    std::vector<std::unique_ptr<Nodo>> pendientes = std::move(hijos);
    hijos.clear();
    while (!pendientes.empty()) {
        std::unique_ptr<Nodo> nodo = std::move(pendientes.back());
        pendientes.pop_back();
        for (auto &h : nodo->hijos)
            pendientes.push_back(std::move(h));
        nodo->hijos.clear();
    } // each node is freed without children
}

struct NodoTform {
    NodoTform() = default;
    NodoTform(const NodoTform &) = delete;
    NodoTform &operator=(const NodoTform &) = delete;
    ~NodoTform() { LiberarHijos(hijos); }

    enum Tipo { Cuerpo, Parrafo, Division, Tabla, GrupoFilas, Fila, Celda, Imagen, Tramo, Texto, Salto };
    Tipo tipo = Texto;
    QString etiqueta;
    EstiloCss estilo;
    QString texto; // Texto: the characters; Imagen: the picture's name
    int columnas = 1; // Celda: colspan
    bool cabecera = false; // GrupoFilas from thead, and its rows
    LongitudCss anchoAtributo, altoAtributo; // width/height attributes
    int linea = 0;
    std::vector<std::unique_ptr<NodoTform>> hijos;

    bool esEnLinea() const { return tipo == Tramo || tipo == Texto || tipo == Salto || tipo == Imagen; }
};

// One tform element: its body, page settings and embedded pictures.
struct FormularioTform {
    std::unique_ptr<NodoTform> cuerpo;
    PaginaCss pagina;
    QHash<QString, QImage> imagenes;
};

// Decodes an XML file's bytes by its declaration (windows-1252, ISO-8859-1 or UTF-8; no
// declaration means UTF-8). Raises ErrorVelmoran on another encoding or bad UTF-8.
QString DecodificarXml(const QByteArray &bytes);

// Reads a page file: root `tform`, or root `tforms` holding one or more `tform`. Raises
// ErrorVelmoran with a Spanish reason (and line) for XML that is not well formed, elements nested
// deeper than kProfundidadMaximaTform, an element, attribute or style outside the subset, or a
// picture that is missing or cannot be decoded.
std::vector<FormularioTform> LeerPaginaTform(const QByteArray &bytes);
