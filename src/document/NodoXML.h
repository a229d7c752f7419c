#pragma once
// The in-memory tree of an application document. Hand-written because the format needs what
// QDomDocument (Qt 6.4) does not give: text made only of blanks kept as a value, and a cheap
// indexed view of the rows of a collection.
//
// A node is one element: a name, its own text and its child elements in order. The format has no
// attributes, namespaces, comments or processing instructions, so the tree holds none.
// Children are shared: a handle to a removed child keeps it alive, detached from the tree.
#include <QString>
#include <QStringView>
#include <memory>
#include <vector>

class NodoXML {
public:
    explicit NodoXML(QString nombre) : m_nombre(std::move(nombre)) {}
    NodoXML(const NodoXML &) = delete;
    NodoXML &operator=(const NodoXML &) = delete;

    const QString &Nombre() const { return m_nombre; }
    const QString &Texto() const { return m_texto; }
    void FijarTexto(QString texto) { m_texto = std::move(texto); }
    void AnadirTexto(QStringView texto) { m_texto.append(texto); }

    qsizetype NumHijos() const { return static_cast<qsizetype>(m_hijos.size()); }
    const std::shared_ptr<NodoXML> &Hijo(qsizetype i) const { return m_hijos[static_cast<size_t>(i)]; }
    // First child with that name, or null.
    NodoXML *Buscar(QStringView nombre) const;
    std::shared_ptr<NodoXML> BuscarCompartido(QStringView nombre) const;

    // Appends a new empty child as the last one.
    std::shared_ptr<NodoXML> Anadir(QString nombre);
    // Inserts a new empty child before position `pos` (0..NumHijos()).
    std::shared_ptr<NodoXML> InsertarEn(qsizetype pos, QString nombre);
    void Quitar(qsizetype pos);
    void QuitarHijos();
    // Removes every child with that name, keeping the others in place.
    void QuitarNombrados(const QString &nombre);

    // Positions (in the children) of the children named `etiqueta`, in order. Kept until the
    // children change, so walking a collection by index is linear.
    const std::vector<qsizetype> &Posiciones(const QString &etiqueta) const;

private:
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

    QString m_nombre;
    QString m_texto;
    std::vector<std::shared_ptr<NodoXML>> m_hijos;
    mutable std::unique_ptr<Indice> m_indice;
};
