/*
 * Fills a read-only two-column table from key/value entries and emits Elegida whenever the current
 * row changes. EnlazarSubgrupos uses that signal to refill a dependent subgroup list from a lookup
 * table. SeleccionarClave and SeleccionarPrimera emit Elegida themselves when the row is already
 * current, so the dependent list is reloaded in that case too.
 */
#include "ListaClaves.h"

#include "common/Comando.h"
#include "common/IniCifrado.h"
#include "formulario/GruposServicios.h"

#include <QHeaderView>

ListaClavesWidget::ListaClavesWidget(const QString &nombre, QWidget *parent) : QTableWidget(0, 2, parent)
{
    setObjectName(nombre);
    setTabKeyNavigation(false); // Tab goes on to the next list; the arrows move inside
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->hide();
    horizontalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
    setColumnWidth(0, 40);
    setStyleSheet(QStringLiteral("QTableWidget::item:selected { background: rgb(215, 215, 255); color: black; }"));
    setMinimumSize(320, 140);
    // Only a change of row counts; moving between the two columns of one row emits nothing.
    connect(this, &QTableWidget::currentCellChanged, this, [this](int fila, int, int anterior, int) {
        if (fila != anterior)
            emit Elegida();
    });
}

void ListaClavesWidget::Cargar(const ListaClaves &entradas)
{
    {
        // No Elegida is emitted while the rows are cleared and refilled.
        const QSignalBlocker bloqueo(this);
        setRowCount(0);
        setRowCount(static_cast<int>(entradas.size()));
        for (int f = 0; f < entradas.size(); ++f) {
            setItem(f, 0, new QTableWidgetItem(entradas[f].first));
            setItem(f, 1, new QTableWidgetItem(entradas[f].second));
        }
        // Leaving no row current makes the following SeleccionarPrimera a real change from -1 to
        // 0, so Elegida is emitted exactly once.
        setCurrentCell(-1, -1);
    }
    SeleccionarPrimera();
}

QString ListaClavesWidget::Clave() const
{
    const QTableWidgetItem *i = currentRow() >= 0 ? item(currentRow(), 0) : nullptr;
    return i ? i->text() : QString();
}

QString ListaClavesWidget::Valor() const
{
    const QTableWidgetItem *i = currentRow() >= 0 ? item(currentRow(), 1) : nullptr;
    return i ? i->text() : QString();
}

bool ListaClavesWidget::SeleccionarClave(const QString &clave)
{
    // The first row with the key wins, and its value column becomes current.
    for (int f = 0; f < rowCount(); ++f)
        if (item(f, 0)->text() == clave) {
            if (currentRow() == f)
                emit Elegida(); // the dependent list is reloaded all the same
            setCurrentCell(f, 1);
            return true;
        }
    return false;
}

void ListaClavesWidget::SeleccionarPrimera()
{
    // An empty list emits nothing, so a dependent list keeps its previous lines.
    if (rowCount() == 0)
        return;
    if (currentRow() == 0)
        emit Elegida();
    setCurrentCell(0, 1);
}

QString TablaListaGrupos(bool obras) { return obras ? QStringLiteral("grupos_O") : QStringLiteral("grupos_S"); }

void CargarListaGrupos(ListaClavesWidget &grupos, const QString &tabla)
{
    const std::unique_ptr<LectorIni> lista = CargarIni(tabla);
    grupos.Cargar(LeerListaClaves(*lista, QStringLiteral("grupos")));
}

void EnlazarSubgrupos(ListaClavesWidget &grupos, ListaClavesWidget &subgrupos, std::function<QString()> tabla)
{
    // grupos is the sender and subgrupos the context, so the connection ends when either list is
    // destroyed. tabla() is called on each choice, so the table can change between choices.
    QObject::connect(&grupos, &ListaClavesWidget::Elegida, &subgrupos,
                     Protegido([&grupos, &subgrupos, tabla = std::move(tabla)] {
                         const std::unique_ptr<LectorIni> lista = CargarIni(tabla());
                         subgrupos.Cargar(LeerListaClaves(*lista, grupos.Clave()));
                     }));
}

void SeleccionarParGrupos(ListaClavesWidget &grupos, ListaClavesWidget &subgrupos, const QString &grupo,
                          const QString &subgrupo)
{
    // Selecting the group first fires Elegida, which reloads that group's subgroups, so the
    // subgroup key is looked up in the fresh list. A subgroup that is not found leaves the first
    // one current.
    if (ParNoAdmitidoServicios(grupo, subgrupo) || !grupos.SeleccionarClave(grupo))
        grupos.SeleccionarPrimera();
    else
        subgrupos.SeleccionarClave(subgrupo);
}
