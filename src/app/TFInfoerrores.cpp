/*
 * A non-modal dialog that lists the lines of the ListaErrores singleton and lets the user jump to
 * the control of the chosen line or print them all. The list is rebuilt from the singleton on
 * construction, on each Mostrar and whenever the singleton emits Cambiada, so it follows the
 * latest validation while it is open. IrAlError matches the chosen row by position against
 * Errores(), which must therefore keep the same order as Lineas().
 */
#include "TFInfoerrores.h"

#include "CentrarVentana.h"

#include "ListaErrores.h"
#include "ListaErroresImpresion.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

TFInfoerrores::TFInfoerrores(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FInfoerrores"));
    setWindowTitle(QStringLiteral("Informe de errores"));
    setModal(false);
    // Fixed size; the layouts below share out this area.
    setFixedSize(662, 276);

    // One label, so the sentence wraps in reading order.
    m_label1 = new QLabel(QStringLiteral("Informe de errores producidos. Los errores tienen que ser "
                                         "corregidos. Haga doble click sobre el error para ir a su origen."),
                          this);
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_label1->setWordWrap(true);

    m_lista = new QListWidget(this);
    m_lista->setObjectName(QStringLiteral("LBErrores"));
    m_lista->setSelectionMode(QAbstractItemView::SingleSelection);

    m_irAlError = new QPushButton(QStringLiteral("Ir al error"), this);
    m_irAlError->setObjectName(QStringLiteral("BitBtn1"));
    m_imprimir = new QPushButton(QStringLiteral("Imprimir"), this);
    m_imprimir->setObjectName(QStringLiteral("BitBtn2"));
    m_cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    m_cancelar->setObjectName(QStringLiteral("BitBtn3"));

    auto *botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(m_irAlError);
    botones->addWidget(m_imprimir);
    botones->addWidget(m_cancelar);
    auto *principal = new QVBoxLayout(this);
    principal->addWidget(m_label1);
    principal->addWidget(m_lista);
    principal->addLayout(botones);

    connect(m_irAlError, &QPushButton::clicked, this, &TFInfoerrores::IrAlError);
    connect(m_imprimir, &QPushButton::clicked, this, &TFInfoerrores::Imprimir);
    connect(m_cancelar, &QPushButton::clicked, this, &TFInfoerrores::Cancelar);
    // A double click on an item runs the same check as the button, so it too needs a selected row.
    connect(m_lista, &QListWidget::itemDoubleClicked, this, &TFInfoerrores::IrAlError);
    // The window rebuilds itself whenever the report list changes, even while it is hidden.
    connect(&ListaErrores::Instancia(), &ListaErrores::Cambiada, this, &TFInfoerrores::Actualizar);
    Actualizar();
}

void TFInfoerrores::Mostrar()
{
    Actualizar();
    CentrarVentana(this);
    show();
    raise();
    activateWindow();
}

void TFInfoerrores::Actualizar()
{
    // Clearing drops the selection, and it is set again below, so after each refresh the first
    // line is chosen.
    m_lista->clear();
    for (const LineaError &linea : ListaErrores::Instancia().Lineas())
        m_lista->addItem(linea.texto);
    // The first fault is chosen, so "Ir al error" works at once.
    if (m_lista->count() > 0)
        m_lista->setCurrentRow(0);
    // Printing needs at least one line; "Ir al error" stays enabled and checks for itself.
    m_imprimir->setEnabled(m_lista->count() > 0);
}

void TFInfoerrores::IrAlError()
{
    const int fila = m_lista->currentRow();
    // Nothing happens unless there is a current row and it is selected; a current row the user has
    // deselected does not count.
    if (fila < 0 || !m_lista->currentItem() || !m_lista->currentItem()->isSelected())
        return;
    const QList<LineaError> lineas = Errores();
    // A row past the end of Errores() is ignored.
    if (fila >= lineas.size())
        return;
    // The control is taken before close() and the free function ::IrAlError is called after it, so
    // the dialog is already closed when focus moves. The scope operator calls the free function,
    // not this member. The QPointer is null if the control has been destroyed.
    const QPointer<QWidget> control = lineas[fila].control;
    close();
    ::IrAlError(control);
}

void TFInfoerrores::Imprimir()
{
    QStringList textos;
    for (const LineaError &linea : ListaErrores::Instancia().Lineas())
        textos.append(linea.texto);
    // Prints from the singleton, not from the list widget, so it is the current list that is
    // printed.
    ImprimirInforme(textos);
}

void TFInfoerrores::Cancelar() { close(); }
