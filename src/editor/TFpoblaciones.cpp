/*
 * A modal picker of a municipality from the installed lists. Choosing a province from the
 * drop-down refills the table with that province's municipalities. Typing in the search box moves
 * the selection to a match, and accepting stores the row's codes and names for Resultado. Only the
 * municipality name is visible; the two code columns are hidden but filled. The province combo
 * starts with no selection, so the first showing can set the initial province. The table is filled
 * for that province before any showing.
 */
#include "TFpoblaciones.h"

#include "common/Comando.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// With a value of 2, a match at row 10 scrolls row 8 to the top, which leaves row 10 third on
// screen.
constexpr int kFilasVisiblesAntes = 2; // a found row is shown as the third visible row
}

TFpoblaciones::TFpoblaciones(QWidget *parent) : QDialog(parent), m_datos(DatosPoblaciones::Instalados())
{
    setObjectName(QStringLiteral("TFpoblaciones"));
    setWindowTitle(QStringLiteral("Poblaciones"));
    setModal(true);

    m_municipio = new QLineEdit(this);
    m_municipio->setObjectName(QStringLiteral("Emunicipio"));
    m_provincia = new QComboBox(this);
    m_provincia->setObjectName(QStringLiteral("ComboBox1"));
    m_provincia->setMaxVisibleItems(20);
    // Each item carries the province code as its data, next to the visible name.
    for (const ProvinciaPoblacion &p : m_datos.Provincias())
        m_provincia->addItem(p.nombre, p.codigo);
    m_tabla = new QTableWidget(0, 3, this);
    m_tabla->setObjectName(QStringLiteral("StringGrid1"));
    m_tabla->setHorizontalHeaderLabels(
        {QStringLiteral("Municipios"), QStringLiteral("Código municipios"), QStringLiteral("Código provincia")});
    m_tabla->setColumnHidden(1, true);
    m_tabla->setColumnHidden(2, true);
    m_tabla->horizontalHeader()->setStretchLastSection(true);
    m_tabla->verticalHeader()->hide();
    m_tabla->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tabla->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tabla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tabla->setTabKeyNavigation(false);
    m_aceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    m_aceptar->setObjectName(QStringLiteral("bAceptar"));
    m_aceptar->setDefault(true);
    m_salir = new QPushButton(QStringLiteral("Salir"), this);
    m_salir->setObjectName(QStringLiteral("bSalir"));

    auto *campos = new QHBoxLayout;
    auto *rotuloMunicipio = new QLabel(QStringLiteral("&Municipio:"), this);
    rotuloMunicipio->setBuddy(m_municipio);
    auto *rotuloProvincia = new QLabel(QStringLiteral("&Provincia:"), this);
    rotuloProvincia->setBuddy(m_provincia);
    campos->addWidget(rotuloMunicipio);
    campos->addWidget(m_municipio, 1);
    campos->addWidget(rotuloProvincia);
    campos->addWidget(m_provincia, 1);
    auto *botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(m_aceptar);
    botones->addWidget(m_salir);
    auto *columna = new QVBoxLayout(this);
    columna->addLayout(campos);
    columna->addWidget(m_tabla, 1);
    columna->addLayout(botones);
    resize(520, 420);

    // QComboBox::activated fires only on the user's choice, so the setCurrentIndex calls in this
    // class do not refill the table.
    connect(m_provincia, &QComboBox::activated, this, Protegido([this](int i) { ComboBox1Select(i); }));
    connect(m_municipio, &QLineEdit::textChanged, this, Protegido([this](const QString &t) { EmunicipioChange(t); }));
    connect(m_tabla, &QTableWidget::cellDoubleClicked, this, Protegido([this] { bAceptarClick(); }));
    connect(m_aceptar, &QPushButton::clicked, this, Protegido([this] { bAceptarClick(); }));
    connect(m_salir, &QPushButton::clicked, this, &QDialog::reject);

    // No selection yet: showEvent treats index -1 as a first showing, while the table already
    // holds the initial province.
    m_provincia->setCurrentIndex(-1);
    Llenar(QString::fromLatin1(kProvinciaInicial));
}

// A dialog kept for a later showing has a current index of 0 or more, so its province and list
// stay as they were.
void TFpoblaciones::showEvent(QShowEvent *evento)
{
    // The first showing selects València, by its code (whatever its name in the list).
    if (m_provincia->currentIndex() < 0)
        m_provincia->setCurrentIndex(m_datos.IndiceProvincia(QString::fromLatin1(kProvinciaInicial)));
    m_municipio->setFocus();
    m_municipio->selectAll(); // what is typed next starts a new search
    QDialog::showEvent(evento);
}

void TFpoblaciones::ComboBox1Select(int indice)
{
    if (indice < 0 || indice >= m_datos.Provincias().size())
        return;
    // The list is refilled before the search box is cleared, so the text handler fired by the
    // clear searches the new list.
    Llenar(m_datos.Provincias()[indice].codigo);
    m_municipio->clear();
}

void TFpoblaciones::Llenar(const QString &codigoProvincia)
{
    m_lista = m_datos.Lista(codigoProvincia);
    // Updates are paused while every row is rebuilt, which avoids a repaint per item.
    m_tabla->setUpdatesEnabled(false);
    m_tabla->clearContents();
    m_tabla->setRowCount(static_cast<int>(m_lista.size()));
    for (int f = 0; f < m_lista.size(); ++f) {
        const MunicipioPoblacion &m = m_lista[f];
        m_tabla->setItem(f, 0, new QTableWidgetItem(m.nombre));
        m_tabla->setItem(f, 1, new QTableWidgetItem(m.codigo));
        m_tabla->setItem(f, 2, new QTableWidgetItem(m.provincia));
    }
    m_tabla->setUpdatesEnabled(true);
    // Each fill leaves the first row current and the view at the top.
    Seleccionar(0);
}

void TFpoblaciones::Seleccionar(int fila)
{
    // An out-of-range row is ignored, so an empty table keeps no selection.
    if (fila < 0 || fila >= m_tabla->rowCount())
        return;
    m_tabla->setCurrentCell(fila, 0);
    // Rows 0 to 2 are already among the first visible rows, so the view only scrolls to the top.
    if (fila > kFilasVisiblesAntes)
        m_tabla->scrollTo(m_tabla->model()->index(fila - kFilasVisiblesAntes, 0), QAbstractItemView::PositionAtTop);
    else
        m_tabla->scrollToTop();
}

int TFpoblaciones::FilaActual() const { return m_tabla->currentRow(); }

void TFpoblaciones::EmunicipioChange(const QString &texto)
{
    const int fila = BuscarMunicipio(m_lista, texto);
    // When nothing matches, the previous selection stays.
    if (fila >= 0)
        Seleccionar(fila);
}

void TFpoblaciones::bAceptarClick()
{
    const int fila = m_tabla->currentRow();
    // The row is checked against m_lista, the list the table was filled from, so a click with no
    // current row does nothing.
    if (fila < 0 || fila >= m_lista.size())
        return;
    const MunicipioPoblacion &m = m_lista[fila];
    // The province name is looked up by the municipality's own code; an unknown code leaves the
    // name empty.
    const int provincia = m_datos.IndiceProvincia(m.provincia);
    m_resultado
        = {m.provincia, m.codigo, provincia >= 0 ? m_datos.Provincias()[provincia].nombre : QString(), m.nombre};
    accept();
}
