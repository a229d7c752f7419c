/*
 * Builds the find dialog and turns its controls into a buscarSiguiente signal carrying the text
 * and the OpcionesBusqueda; the connected panel does the search.
 */
#include "PanelBuscar.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

PanelBuscar::PanelBuscar(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Buscar"));
    Texto = new QLineEdit(this);
    PalabraEntera = new QCheckBox(QStringLiteral("Sólo palabras completas"), this);
    Mayusculas = new QCheckBox(QStringLiteral("Coincidir mayúsculas y minúsculas"), this);
    auto *direccion = new QGroupBox(QStringLiteral("Dirección"), this);
    Arriba = new QRadioButton(QStringLiteral("Arriba"), direccion);
    Abajo = new QRadioButton(QStringLiteral("Abajo"), direccion);
    // Down is checked first, matching haciaAbajo's default; the two radio buttons share a parent,
    // so exactly one stays checked.
    Abajo->setChecked(true);
    auto *capaDireccion = new QHBoxLayout(direccion);
    capaDireccion->addWidget(Arriba);
    capaDireccion->addWidget(Abajo);
    BbuscarSiguiente = new QPushButton(QStringLiteral("Buscar siguiente"), this);
    // The default button, so Enter in the text field asks for the next match.
    BbuscarSiguiente->setDefault(true);
    auto *cerrar = new QPushButton(QStringLiteral("Cancelar"), this);

    // Row 0 holds the label, the text and the search button; the options span the first two
    // columns below, with Cancelar under the search button.
    auto *capa = new QGridLayout(this);
    capa->addWidget(new QLabel(QStringLiteral("Buscar:"), this), 0, 0);
    capa->addWidget(Texto, 0, 1);
    capa->addWidget(BbuscarSiguiente, 0, 2);
    capa->addWidget(PalabraEntera, 1, 0, 1, 2);
    capa->addWidget(cerrar, 1, 2);
    capa->addWidget(Mayusculas, 2, 0, 1, 2);
    capa->addWidget(direccion, 3, 0, 1, 2);

    // The options are read at each click, so a change between clicks applies to the next search.
    connect(BbuscarSiguiente, &QPushButton::clicked, this, [this] { emit buscarSiguiente(Texto->text(), Opciones()); });
    // Cancelar hides the dialog rather than destroying it, so the text and options stay for the
    // next time it is shown.
    connect(cerrar, &QPushButton::clicked, this, &QDialog::hide);
}

OpcionesBusqueda PanelBuscar::Opciones() const
{
    OpcionesBusqueda o;
    o.palabraEntera = PalabraEntera->isChecked();
    o.mayusculas = Mayusculas->isChecked();
    // The direction comes from Abajo alone; an unchecked Abajo means upwards.
    o.haciaAbajo = Abajo->isChecked();
    return o;
}
