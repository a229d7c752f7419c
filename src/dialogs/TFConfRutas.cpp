/*
 * Builds the paths dialog for the page converter and the PDF viewer, and moves the two paths
 * between its line edits and the RutasConf held in m_rutas. The constructor fills both fields from
 * m_rutas. Every action that looks up or stores paths first calls Leer, so m_rutas holds exactly
 * what is typed, and then asks RutasConf to find or save. The download buttons use m_rutas without
 * reading the fields. Aceptar closes as accepted only after GuardarRutas returns without raising.
 */
#include "TFConfRutas.h"

#include "common/Comando.h"
#include "common/Error.h"
#include "common/Mensajes.h"
#include "config/RutasProgramas.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

// File-dialog filter naming the converter: the name in kProgramaConversor goes between the
// parentheses as the pattern, so the chooser lists files of that name.
QString FiltroJava() { return QStringLiteral("Conversor velmoran (%1)").arg(QLatin1String(kProgramaConversor)); }

QString FiltroAcrobat()
{
    // The preferred viewer names joined by spaces, followed by xdg-open, become the filter's
    // patterns. For example, viewers {a, b} give "Visor de PDF (a b xdg-open)".
    return QStringLiteral("Visor de PDF (%1 xdg-open)").arg(VisoresPreferidos().join(QLatin1Char(' ')));
}

TFConfRutas::TFConfRutas(QString rutaConf, RutasConf::Entorno entorno, QWidget *parent)
    : QDialog(parent), m_rutas(std::move(rutaConf), std::move(entorno))
{
    setObjectName(QStringLiteral("TFConfRutas"));
    // The three helpers create children of the dialog, so Qt's parent ownership deletes them with
    // it. The object names let each widget be found with findChild.
    auto boton = [this](const char *nombre, const QString &texto) {
        auto *b = new QPushButton(texto, this);
        b->setObjectName(QString::fromLatin1(nombre));
        return b;
    };
    auto campo = [this](const char *nombre) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(nombre));
        e->setMinimumWidth(320);
        return e;
    };
    auto elegir = [this](const char *nombre) {
        auto *b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(nombre));
        b->setText(QStringLiteral("…"));
        return b;
    };
    rutaJava = campo("rutaJava");
    rutaAcrobat = campo("rutaAcrobat");
    btnElegirJava = elegir("btnElegirJava");
    btnElegirAcrobat = elegir("btnElegirAcrobat");
    btnObtenerJava = boton("btnObtenerJava", QStringLiteral("Obtener Ruta del Conversor"));
    btnObtenerAcrobat = boton("btnObtenerAcrobat", QStringLiteral("Obtener Ruta del Visor"));
    // The download buttons carry only an icon, so the tooltip is their only text.
    btnDescargarJava = boton("btnDescargarJava", QString());
    btnDescargarJava->setToolTip(QStringLiteral("Descargar el conversor de páginas"));
    btnDescargarJava->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    btnDescargarAcrobat = boton("btnDescargarAcrobat", QString());
    btnDescargarAcrobat->setToolTip(QStringLiteral("Descargar un visor de PDF"));
    btnDescargarAcrobat->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    btnGuardar = boton("btnGuardar", QStringLiteral("Aceptar"));
    // As the default button, Aceptar is pressed by Enter in either field, which saves.
    btnGuardar->setDefault(true);
    btnCancelar = boton("btnCancelar", QStringLiteral("Cancelar"));

    auto *grupo = new QGroupBox(QStringLiteral("Rutas"), this);
    auto *rejilla = new QGridLayout(grupo);
    rejilla->addWidget(new QLabel(QStringLiteral("Conversor de páginas (velmoran-conv):"), this), 0, 0);
    rejilla->addWidget(rutaJava, 0, 1);
    rejilla->addWidget(btnElegirJava, 0, 2);
    rejilla->addWidget(btnObtenerJava, 0, 3);
    rejilla->addWidget(btnDescargarJava, 0, 4);
    rejilla->addWidget(new QLabel(QStringLiteral("Visor de PDF:"), this), 1, 0);
    rejilla->addWidget(rutaAcrobat, 1, 1);
    rejilla->addWidget(btnElegirAcrobat, 1, 2);
    rejilla->addWidget(btnObtenerAcrobat, 1, 3);
    rejilla->addWidget(btnDescargarAcrobat, 1, 4);
    auto *botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(btnGuardar);
    botones->addWidget(btnCancelar);
    auto *principal = new QVBoxLayout(this);
    principal->addWidget(grupo);
    principal->addLayout(botones);

    // The fields start from the paths RutasConf holds after reading the configuration file.
    rutaJava->setText(m_rutas.Ruta(ProgramaExterno::Conversor));
    rutaAcrobat->setText(m_rutas.Ruta(ProgramaExterno::VisorPdf));

    // The file choosers are connected directly, while the actions that reach RutasConf are wrapped
    // in Protegido.
    connect(btnElegirJava, &QToolButton::clicked, this, [this] { Elegir(rutaJava, FiltroJava()); });
    connect(btnElegirAcrobat, &QToolButton::clicked, this, [this] { Elegir(rutaAcrobat, FiltroAcrobat()); });
    connect(btnObtenerJava, &QPushButton::clicked, this, Protegido([this] { btnObtenerJavaClick(); }));
    connect(btnObtenerAcrobat, &QPushButton::clicked, this, Protegido([this] { btnObtenerAcrobatClick(); }));
    connect(btnDescargarJava, &QPushButton::clicked, this, Protegido([this] { btnDescargarJavaClick(); }));
    connect(btnDescargarAcrobat, &QPushButton::clicked, this, Protegido([this] { btnDescargarAcrobatClick(); }));
    connect(btnGuardar, &QPushButton::clicked, this, Protegido([this] { btnGuardarClick(); }));
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void TFConfRutas::Elegir(QLineEdit *campo, const QString &filtro)
{
    // The current text is the chooser's starting point. An empty answer means the chooser was
    // cancelled, so the field keeps its text.
    const QString ruta = QFileDialog::getOpenFileName(this, QString(), campo->text(), filtro);
    if (!ruta.isEmpty())
        campo->setText(ruta);
}

void TFConfRutas::Leer()
{
    // Ruta answers an assignable entry of m_rutas. Both paths are copied on every call, empty ones
    // included, so later steps see the fields exactly as shown.
    m_rutas.Ruta(ProgramaExterno::Conversor) = rutaJava->text();
    m_rutas.Ruta(ProgramaExterno::VisorPdf) = rutaAcrobat->text();
}

void TFConfRutas::btnObtenerJavaClick()
{
    // Obtener works on the paths Leer just copied. An empty answer leaves the field as typed.
    Leer();
    const QString ruta = m_rutas.Obtener(ProgramaExterno::Conversor);
    if (!ruta.isEmpty())
        rutaJava->setText(ruta);
}

void TFConfRutas::btnObtenerAcrobatClick()
{
    Leer();
    const QString ruta = m_rutas.Obtener(ProgramaExterno::VisorPdf);
    if (!ruta.isEmpty())
        rutaAcrobat->setText(ruta);
}

// Downloading takes no path from the fields, so Leer is not called first.
void TFConfRutas::btnDescargarJavaClick() { m_rutas.Descargar(ProgramaExterno::Conversor); }
void TFConfRutas::btnDescargarAcrobatClick() { m_rutas.Descargar(ProgramaExterno::VisorPdf); }

void TFConfRutas::btnGuardarClick()
{
    // Leer comes first so that both the check and the save see the typed paths, not the ones read
    // at start.
    Leer();
    if (!m_rutas.PuedeGuardar()) {
        MostrarMensaje(kRutasSinConfiguracion, kMensajeError);
        reject(); // nothing stored
        return;
    }
    // Only ErrorVelmoran is caught here. Any other exception leaves this method without closing
    // the dialog.
    try {
        m_rutas.GuardarRutas();
    } catch (const ErrorVelmoran &e) {
        MostrarMensaje(e.mensaje(), kMensajeError);
        return; // nothing stored: the dialog stays open with the paths typed
    }
    // Reached only after GuardarRutas returned normally.
    accept();
}
