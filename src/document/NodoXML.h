#pragma once
// The in-memory tree of an application document. Hand-written because the format needs what
// QDomDocument (Qt 6.4) does not give: text made only of blanks kept as a value, cheap indexed
// access to the rows of a collection, and building tens of thousands of elements in a few ms.
//
// A node is one element: a name, its own text and its child elements in order. The format has no
// attributes, namespaces, comments or processing instructions, so the tree holds none.
// Every node belongs to one ArbolXML, which owns them all: a node removed from its parent stays
// valid (detached) until the tree itself goes.
#include <QString>
#include <QStringView>
#include <memory>
#include <vector>

class ArbolXML;

class NodoXML {
public:
    NodoXML() = default;
    NodoXML(const NodoXML &) = delete;
    NodoXML &operator=(const NodoXML &) = delete;

    const QString &Nombre() const { return m_nombre; }
    const QString &Texto() const { return m_texto; }
    void FijarTexto(QString texto) { m_texto = std::move(texto); }

    qsizetype NumHijos() const { return static_cast<qsizetype>(m_hijos.size()); }
    NodoXML *Hijo(qsizetype i) const { return m_hijos[static_cast<size_t>(i)]; }
    // First child with that name, or null.
    NodoXML *Buscar(QStringView nombre) const;

    // Appends a new empty child as the last one.
    NodoXML *Anadir(QString nombre);
    // Inserts a new empty child before position `pos` (0..NumHijos()).
    NodoXML *InsertarEn(qsizetype pos, QString nombre);
    void Quitar(qsizetype pos);
    void QuitarHijos();
    // Removes every child with that name, keeping the others in place.
    void QuitarNombrados(const QString &nombre);

    // Positions (in the children) of the children named `etiqueta`, in order. Kept until the
    // children change, so walking a collection by index is linear.
    const std::vector<qsizetype> &Posiciones(const QString &etiqueta) const;

private:
    friend class ArbolXML;
    friend struct LectorDirectoXML;
    // Index of the rows of one tag; only collections ever build one.
    struct Indice {
        QString etiqueta;
        std::vector<qsizetype> posiciones;
        bool valido = false;
    };
    void Cambiado()
    {
        if (m_indice)
            m_indice->valido = false;
    }

    ArbolXML *m_arbol = nullptr;
    QString m_nombre;
    QString m_texto;
    std::vector<NodoXML *> m_hijos;
    mutable std::unique_ptr<Indice> m_indice;
};

// Owner of the nodes of one document, allocated in blocks.
class ArbolXML {
public:
    ArbolXML() = default;
    ArbolXML(const ArbolXML &) = delete;
    ArbolXML &operator=(const ArbolXML &) = delete;

    // A new node of this tree, not yet placed under any parent.
    NodoXML *Nuevo(QString nombre);
    // The root element; null until one is made with FijarRaiz.
    NodoXML *Raiz() const { return m_raiz; }
    NodoXML *FijarRaiz(QString nombre) { return m_raiz = Nuevo(std::move(nombre)); }

private:
    static constexpr int kPorBloque = 256;
    std::vector<std::unique_ptr<NodoXML[]>> m_bloques;
    int m_usados = kPorBloque;
    NodoXML *m_raiz = nullptr;
};
