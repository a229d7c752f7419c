/*
 * Shows an answer page of the service as HTML in a view that only displays it, and lets the user
 * save it. The page bytes stay in m_pagina: TextoRespuesta turns them into the HTML shown, while
 * Guardar writes the untouched bytes through GuardarArchivo, which raises on failure.
 */
#include "dialogs/TFRespuesta.h"

#include "common/ArchivoAtomico.h"
#include "common/Comando.h"
#include "envio/RespuestaServicio.h"

#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

// Shows rich text but fetches nothing: every resource (pictures, style sheets) is left out.
class VistaSinRecursos : public QTextBrowser {
public:
    using QTextBrowser::QTextBrowser;
    // An empty QVariant for every resource type and URL means images and style sheets the page
    // names are never loaded from files or the network.
    QVariant loadResource(int, const QUrl &) override { return {}; }
};

} // namespace

TFRespuesta::TFRespuesta(QByteArray pagina, QWidget *parent) : QDialog(parent), m_pagina(std::move(pagina))
{
    setWindowTitle(QStringLiteral("Respuesta del servidor"));
    resize(640, 480);
    Vista = new VistaSinRecursos(this);
    // With both link flags off, clicking a link neither changes the page in the view nor opens an
    // outside program.
    Vista->setOpenLinks(false);
    Vista->setOpenExternalLinks(false);
    Vista->setHtml(TextoRespuesta(m_pagina));
    BGuardar = new QPushButton(QStringLiteral("Guardar..."), this);
    BCerrar = new QPushButton(QStringLiteral("Cerrar"), this);
    auto *botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(BGuardar);
    botones->addWidget(BCerrar);
    auto *todo = new QVBoxLayout(this);
    todo->addWidget(Vista);
    todo->addLayout(botones);
    connect(BGuardar, &QPushButton::clicked, this, Protegido([this] { BGuardarClick(); }));
    connect(BCerrar, &QPushButton::clicked, this, &QDialog::accept);
}

void TFRespuesta::Guardar(const QString &ruta) const { GuardarArchivo(ruta, m_pagina); }

void TFRespuesta::BGuardarClick()
{
    // Suggests respuesta.htm in the home directory. An empty path means the chooser was cancelled,
    // and nothing is written.
    const QString ruta = QFileDialog::getSaveFileName(this, QStringLiteral("Guardar la respuesta del servidor"),
                                                      QDir::home().filePath(QStringLiteral("respuesta.htm")),
                                                      QStringLiteral("Páginas (*.htm *.html)"));
    if (!ruta.isEmpty())
        Guardar(ruta);
}
