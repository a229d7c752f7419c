#pragma once
// Base of the typed view of application documents: a handle on one element of the tree, with
// access to its children by name, and the collection template of the repeated sections.
//
// Handles are cheap to copy and share the element (copying a handle never copies the tree); a
// handle keeps its whole tree alive, also when its element has been removed from the tree.
// Children are looked up by name, never by position; the first child of that name answers.
#include "NodoXML.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class TXMLNodo {
public:
    TXMLNodo(std::shared_ptr<ArbolXML> arbol, NodoXML *nodo);

    const QString &NombreNodo() const { return m_nodo->Nombre(); }
    NodoXML &Nodo() const { return *m_nodo; }
    // The same element (not the same content).
    bool operator==(const TXMLNodo &otro) const { return m_nodo == otro.m_nodo; }

    // Text of the child `nombre`; the empty text when it is absent or empty.
    QString TextoDe(QStringView nombre) const;
    // Sets the text of the child `nombre`, appending it as the last child when absent; a second
    // setting replaces the text in place. Line breaks are stored as a single LF.
    void FijarTextoDe(const QString &nombre, const QString &valor);
    bool Tiene(QStringView nombre) const { return m_nodo->Buscar(nombre) != nullptr; }
    // Removes every child.
    void LimpiarHijos() { m_nodo->QuitarHijos(); }
    // This element serialised on one line, as stored (see EscritorXML.h).
    QString XML() const;

protected:
    // The child `nombre`, appended as the last child when absent.
    NodoXML *HijoCreado(const QString &nombre) const;
    // Strict decimal integer (optional sign, digits only); false when empty or not a number.
    static bool LeerEntero(const QString &texto, int *valor);
    int EnteroDe(const QString &nombre) const;
    bool EsEnteroDe(const QString &nombre) const;

    std::shared_ptr<ArbolXML> m_arbol;
    NodoXML *m_nodo;
};

[[noreturn]] void FilaInexistente(const NodoXML &coleccion, int indice, int filas);

// A repeated section: the children named TFila::Etiqueta() are its rows, in document order;
// any other child is ignored (kept, but not counted).
template <class TFila>
class TXMLColeccion : public TXMLNodo {
public:
    using TXMLNodo::TXMLNodo;
    using Fila = TFila;

    int Count() const { return static_cast<int>(Posiciones().size()); }
    // Row by index from 0; raises ErrorVelmoran when out of range.
    TFila Item(int indice) const { return TFila(m_arbol, m_nodo->Hijo(Posicion(indice))); }
    TFila operator[](int indice) const { return Item(indice); }
    // Every row, in order.
    std::vector<TFila> Filas() const
    {
        std::vector<TFila> filas;
        filas.reserve(Posiciones().size());
        for (qsizetype pos : Posiciones())
            filas.emplace_back(m_arbol, m_nodo->Hijo(pos));
        return filas;
    }
    // Removes every row.
    void Clear() { m_nodo->QuitarNombrados(TFila::Etiqueta()); }
    // Removes the row at `indice`; raises ErrorVelmoran when out of range.
    void Delete(int indice) { m_nodo->Quitar(Posicion(indice)); }
    // Removes `fila` when it is a row of this collection; answers its former index, or -1.
    int Remove(const TFila &fila)
    {
        const auto &pos = Posiciones();
        for (size_t i = 0; i < pos.size(); ++i)
            if (m_nodo->Hijo(pos[i]) == &fila.Nodo()) {
                m_nodo->Quitar(pos[i]);
                return static_cast<int>(i);
            }
        return -1;
    }
    // Appends a new empty row as the last child and answers it.
    TFila Add() { return TFila(m_arbol, m_nodo->Anadir(TFila::Etiqueta())); }
    // Inserts a new empty row so that it gets index `indice` (0..Count(); Count() appends).
    TFila Insert(int indice)
    {
        const int filas = Count();
        if (indice == filas)
            return Add();
        return TFila(m_arbol, m_nodo->InsertarEn(Posicion(indice), TFila::Etiqueta()));
    }

private:
    const std::vector<qsizetype> &Posiciones() const { return m_nodo->Posiciones(TFila::Etiqueta()); }
    qsizetype Posicion(int indice) const
    {
        const auto &pos = Posiciones();
        if (indice < 0 || static_cast<size_t>(indice) >= pos.size())
            FilaInexistente(*m_nodo, indice, static_cast<int>(pos.size()));
        return pos[static_cast<size_t>(indice)];
    }
};

// Accessor generation. For a child element <x>: Get_x() answers its text and Set_x(valor) sets
// it (TXMLNodo::TextoDe / FijarTextoDe). Integer children also offer Es_x_valido().
#define VELMORAN_NOMBRE(n) QStringLiteral(#n),
#define VELMORAN_TEXTO(n)                                                                                              \
    QString Get_##n() const { return TextoDe(QStringLiteral(#n)); }                                                    \
    void Set_##n(const QString &valor) { FijarTextoDe(QStringLiteral(#n), valor); }
#define VELMORAN_ENTERO(n)                                                                                             \
    int Get_##n() const { return EnteroDe(QStringLiteral(#n)); }                                                       \
    bool Es_##n##_valido() const { return EsEnteroDe(QStringLiteral(#n)); }                                            \
    void Set_##n(int valor) { FijarTextoDe(QStringLiteral(#n), QString::number(valor)); }
// A compound child: Get_x() answers it as its class, appending it when absent.
#define VELMORAN_COMPUESTO(n, Clase)                                                                                   \
    Clase Get_##n() const { return Clase(m_arbol, HijoCreado(QStringLiteral(#n))); }
// Body of a row (or single-record) class: element name, its children in written order
// (Campos), children of the schema that are never written (CamposEsquema), and their accessors.
#define VELMORAN_NINGUNO(X)
#define VELMORAN_REGISTRO(etiqueta, CAMPOS, ESQUEMA)                                                                   \
    using TXMLNodo::TXMLNodo;                                                                                          \
    static const QString &Etiqueta()                                                                                   \
    {                                                                                                                  \
        static const QString e = QStringLiteral(#etiqueta);                                                            \
        return e;                                                                                                      \
    }                                                                                                                  \
    static const QStringList &Campos()                                                                                 \
    {                                                                                                                  \
        static const QStringList c{CAMPOS(VELMORAN_NOMBRE)};                                                           \
        return c;                                                                                                      \
    }                                                                                                                  \
    static const QStringList &CamposEsquema()                                                                          \
    {                                                                                                                  \
        static const QStringList c{ESQUEMA(VELMORAN_NOMBRE)};                                                          \
        return c;                                                                                                      \
    }                                                                                                                  \
    CAMPOS(VELMORAN_TEXTO)                                                                                             \
    ESQUEMA(VELMORAN_TEXTO)
// A collection class of rows of class Fila.
#define VELMORAN_COLECCION(Clase, Fila)                                                                                \
    class Clase : public TXMLColeccion<Fila> {                                                                         \
    public:                                                                                                            \
        using TXMLColeccion<Fila>::TXMLColeccion;                                                                      \
    };
