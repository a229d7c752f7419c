/*
 * Implements the child list of NodoXML and the block allocation of ArbolXML. Nodes live in fixed
 * arrays of 256 owned by the tree, so removing a child only drops its pointer from the parent's
 * list. Each node caches the positions of one tag in an Indice: Anadir extends it, every other
 * change to the children invalidates it through Cambiado, and Posiciones rebuilds it lazily.
 */
#include "NodoXML.h"

NodoXML *NodoXML::Buscar(QStringView nombre) const
{
    for (NodoXML *hijo : m_hijos)
        if (hijo->m_nombre == nombre)
            return hijo;
    return nullptr;
}

NodoXML *NodoXML::Anadir(QString nombre)
{
    NodoXML *hijo = m_arbol->Nuevo(std::move(nombre));
    // Appending keeps the index valid when the new child is one more row of it.
    if (m_indice && m_indice->valido && hijo->m_nombre == m_indice->etiqueta)
        m_indice->posiciones.push_back(static_cast<qsizetype>(m_hijos.size()));
    m_hijos.push_back(hijo);
    return hijo;
}

NodoXML *NodoXML::InsertarEn(qsizetype pos, QString nombre)
{
    NodoXML *hijo = m_arbol->Nuevo(std::move(nombre));
    m_hijos.insert(m_hijos.begin() + pos, hijo);
    // Insertion shifts every later child up one, so the recorded positions after pos would be
    // stale.
    Cambiado();
    return hijo;
}

void NodoXML::Quitar(qsizetype pos)
{
    m_hijos.erase(m_hijos.begin() + pos);
    Cambiado();
}

void NodoXML::QuitarHijos()
{
    m_hijos.clear();
    Cambiado();
}

void NodoXML::QuitarNombrados(const QString &nombre)
{
    std::erase_if(m_hijos, [&](const NodoXML *hijo) { return hijo->m_nombre == nombre; });
    // Called even when nothing matched, which only costs one rebuild on the next query.
    Cambiado();
}

const std::vector<qsizetype> &NodoXML::Posiciones(const QString &etiqueta) const
{
    // Only one tag is cached per node: asking in turn for two tags rebuilds the list on every
    // call.
    if (!m_indice)
        m_indice = std::make_unique<Indice>();
    Indice &indice = *m_indice;
    if (!indice.valido || indice.etiqueta != etiqueta) {
        indice.posiciones.clear();
        for (size_t i = 0; i < m_hijos.size(); ++i)
            if (m_hijos[i]->m_nombre == etiqueta)
                indice.posiciones.push_back(static_cast<qsizetype>(i));
        indice.etiqueta = etiqueta;
        indice.valido = true;
    }
    return indice.posiciones;
}

NodoXML *ArbolXML::Nuevo(QString nombre)
{
    // m_usados starts at kPorBloque, so the first call allocates the first block; growing
    // m_bloques moves only the unique_ptrs, never the nodes.
    if (m_usados == kPorBloque) {
        // Every member has its initialiser: no need to zero the block first.
        m_bloques.push_back(std::make_unique_for_overwrite<NodoXML[]>(kPorBloque));
        m_usados = 0;
    }
    NodoXML *nodo = &m_bloques.back()[m_usados++];
    // The back pointer lets Anadir and InsertarEn on this node allocate its children from the same
    // tree.
    nodo->m_arbol = this;
    nodo->m_nombre = std::move(nombre);
    return nodo;
}
