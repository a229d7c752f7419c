#pragma once
// The groups row editor: picks a group and a subgroup in two lists (grupos_O.bd or grupos_S.bd by
// the application kind, read once when the window is created) and writes the pair into the six
// group grids Sgrupos1 … Sgrupos6, which hold one list of pairs read across (pair n in grid
// n mod 6, row n div 6; see formulario/ReglasActividad). The window works on the grid and row the
// editor names (EstablecerTabla, Abrir); it has no edits: its only input is the selection.
// Nothing raises to the caller.
#include "EditorFila.h"

class ListaClavesWidget;

class TFgrupos : public EditorFila {
    Q_OBJECT
public:
    explicit TFgrupos(TFPrincipal &editor);

    void Mostrar() override;
    void BaceptarClick() override;

    // The grid that receives the next new pair.
    QString ElegirTablaGrupos() const;

    ListaClavesWidget *Grupos() const { return m_grupos; }
    ListaClavesWidget *Subgrupos() const { return m_subgrupos; }

private:
    ListaClavesWidget *m_grupos = nullptr;
    ListaClavesWidget *m_subgrupos = nullptr;
};
