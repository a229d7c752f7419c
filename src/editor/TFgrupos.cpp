/*
 * Picks a group and subgroup pair and writes it into the group grids. The constructor fixes the
 * list table from the application kind and loads the group list, with the subgroup list following
 * the chosen group. Mostrar presets the two lists from the row being edited, or from the first
 * group. BaceptarClick hands the pair to AceptarParGrupos, which decides the grid and row. It then
 * moves the editor to the grid and row that were written.
 */
#include "TFgrupos.h"

#include "ListaClaves.h"
#include "TFPrincipal.h"

#include "common/Comando.h"
#include "formulario/FormModel.h"
#include "formulario/ReglasActividad.h"

#include <QPushButton>

namespace {

// One shared definition for every groups window, built on first use.
const DefinicionEditorFila &DefinicionGrupos()
{
    static const DefinicionEditorFila d{
        "TFgrupos", "Seleccionar Grupo y Subgrupo",
        "Sgrupos1", {},
        {},         {},
        {},         0,
        true,       "Se ha alcanzado el límite de grupos-subgrupos que se pueden introducir."};
    return d;
}

} // namespace

TFgrupos::TFgrupos(TFPrincipal &editor) : EditorFila(editor, DefinicionGrupos())
{
    m_grupos = new ListaClavesWidget(QStringLiteral("VLgrupos"), this);
    m_subgrupos = new ListaClavesWidget(QStringLiteral("VLsubgrupos"), this);
    AnadirFila(QStringLiteral("Grupos"), m_grupos);
    AnadirFila(QStringLiteral("Subgrupos"), m_subgrupos);
    // The table name is captured by value, so a later change of Etiposol does not switch the lists
    // of an open window.
    const QString tabla = TablaListaGrupos(editor.Modelo().Texto(QStringLiteral("Etiposol")) == QLatin1String("O"));
    EnlazarSubgrupos(*m_grupos, *m_subgrupos, [tabla] { return tabla; });
    EjecutarComando([this, tabla] { CargarListaGrupos(*m_grupos, tabla); });
}

QString TFgrupos::ElegirTablaGrupos() const
{
    const FormModel *m = Modelo();
    // Without a model the choice falls back to grid index 0.
    return m ? TablaGrupos(::ElegirTablaGrupos(*m)) : TablaGrupos(0);
}

void TFgrupos::Mostrar()
{
    FormModel *m = Modelo();
    if (!m)
        return;
    const int fila = FilaEdicion();
    // A row whose first cell is empty counts as a new pair, so the window opens in add mode even
    // when a row is named.
    if (fila >= 0 && fila < m->Filas(Tabla()) && !m->Celda(Tabla(), 0, fila).isEmpty()) {
        PonerModo(true);
        SeleccionarParGrupos(*m_grupos, *m_subgrupos, m->Celda(Tabla(), 0, fila), m->Celda(Tabla(), 1, fila));
    } else {
        PonerModo(false);
        m_grupos->SeleccionarPrimera();
    }
    m_grupos->setFocus();
}

void TFgrupos::BaceptarClick()
{
    FormModel *m = Modelo();
    if (!m) {
        hide();
        return;
    }
    if (m_grupos->Clave().isEmpty() || m_subgrupos->Clave().isEmpty()) {
        // Nothing to choose from means the installation's list is missing or empty.
        const QString lista = TablaListaGrupos(m->Texto(QStringLiteral("Etiposol")) == QLatin1String("O"));
        // Empty lists point to a missing installation file; otherwise the user simply has not
        // selected both keys.
        Informar(m_grupos->rowCount() == 0 || m_subgrupos->rowCount() == 0
                     ? QStringLiteral("No se puede elegir ningún grupo - subgrupo: falta la lista de grupos y "
                                      "subgrupos de la instalación (%1.bd). Reinstale el programa.")
                           .arg(lista)
                     : QStringLiteral("Seleccione un grupo y un subgrupo."));
        return;
    }
    const bool modificar = ModoModificar();
    // A negative index from IndiceTablaGrupos is taken as the first grid.
    const int indice = std::max(0, IndiceTablaGrupos(Tabla()));
    const ResultadoGrupos r = AceptarParGrupos(*m, {m_grupos->Clave(), m_subgrupos->Clave()}, modificar,
                                               PosicionParGrupos(indice, FilaEdicion()));
    switch (r.estado) {
    case ResultadoGrupos::Repetido:
        Informar(QStringLiteral("Ya existe el grupo - subgrupo elegido. Revise los datos."));
        return;
    case ResultadoGrupos::Lleno: Informar(QStringLiteral("No se pueden introducir más grupos-subgrupos")); return;
    case ResultadoGrupos::Escrito: break;
    }
    // AceptarParGrupos may place the pair in another grid than the one named, so the window
    // follows r.indice and r.fila.
    EstablecerTabla(TablaGrupos(r.indice));
    EstablecerFilaEdicion(modificar ? r.fila : -1);
    if (!modificar)
        if (QWidget *t = Editor()->Control(Tabla()))
            t->setFocus();
    // On reaching the limit the window stays on the written row in modify mode, so no further pair
    // can be added from it.
    if (r.limite) {
        Informar(Definicion().mensajeLimite);
        EstablecerFilaEdicion(r.fila);
        Mostrar();
        return;
    }
    if (!modificar)
        activateWindow();
}
