/*
 * A modal folder chooser built from a directory tree over a file-system model, a line edit holding
 * the chosen path and Aceptar/Cancelar buttons. Moving the tree's current item copies its native
 * path into the box, and the user may also type a path there. Aceptar sets the accepted flag and
 * calls done, which checks that the trimmed text names an existing folder and keeps the dialog
 * open with an error message when it does not. ElegirCarpetaExportar runs the dialog and returns
 * that path with forward separators, or an empty string.
 */
#include "TSelDir.h"

#include "common/Mensajes.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTreeView>
#include <QVBoxLayout>

TSelDir::TSelDir(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Exportar"));
    setObjectName(QStringLiteral("TSelDir"));
    resize(322, 442);

    m_modelo = new QFileSystemModel(this);
    // Only folders and drives are listed, never files or the "." and ".." entries.
    m_modelo->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    m_modelo->setRootPath(QString());
    ArbolDir = new QTreeView(this);
    ArbolDir->setObjectName(QStringLiteral("ArbolDir"));
    ArbolDir->setModel(m_modelo);
    // Only the name column stays; the model's other columns (size, type, date) are hidden.
    for (int c = 1; c < m_modelo->columnCount(); ++c)
        ArbolDir->hideColumn(c);
    ArbolDir->header()->hide();

    Ruta = new QLineEdit(this);
    Ruta->setObjectName(QStringLiteral("Ruta"));
    bAceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    bAceptar->setObjectName(QStringLiteral("bAceptar"));
    bAceptar->setDefault(true);
    bCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    bCancelar->setObjectName(QStringLiteral("bCancelar"));

    auto *botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(bAceptar);
    botones->addWidget(bCancelar);
    auto *principal = new QVBoxLayout(this);
    principal->addWidget(ArbolDir, 1);
    principal->addWidget(Ruta);
    principal->addLayout(botones);

    // Connected before the starting item is set, so setCurrentIndex below also runs
    // ArbolDirChange.
    connect(ArbolDir->selectionModel(), &QItemSelectionModel::currentChanged, this, &TSelDir::ArbolDirChange);
    // Opens at the user's desktop folder (or home), highlighted and with its path in the box.
    const QString escritorio = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    // Falls back to the home folder when the desktop location is empty or is not an existing
    // folder.
    const QString inicio = QFileInfo(escritorio).isDir() ? escritorio : QDir::homePath();
    const QModelIndex actual = m_modelo->index(inicio);
    // Every ancestor is expanded so the starting folder is visible; an invalid index has no
    // parents and expands nothing.
    for (QModelIndex p = actual.parent(); p.isValid(); p = p.parent())
        ArbolDir->expand(p);
    ArbolDir->setCurrentIndex(actual);
    ArbolDir->scrollTo(actual, QAbstractItemView::PositionAtCenter);
    Ruta->setText(QDir::toNativeSeparators(inicio));
    connect(bAceptar, &QPushButton::clicked, this, &TSelDir::bAceptarClick);
    connect(bCancelar, &QPushButton::clicked, this, &TSelDir::bCancelarClick);
}

void TSelDir::showEvent(QShowEvent *evento)
{
    // Reset on every showing, so a close that does not go through bAceptarClick leaves the flag
    // false.
    m_aceptado = false;
    QDialog::showEvent(evento);
}

void TSelDir::ArbolDirChange()
{
    const QModelIndex actual = ArbolDir->currentIndex();
    if (actual.isValid())
        Ruta->setText(QDir::toNativeSeparators(m_modelo->filePath(actual)));
}

void TSelDir::bAceptarClick()
{
    m_aceptado = true;
    done(QDialog::Accepted);
}

void TSelDir::bCancelarClick()
{
    m_aceptado = false;
    done(QDialog::Rejected);
}

void TSelDir::done(int resultado)
{
    // Any result other than Accepted clears the flag; Escape or the window frame arrive here as
    // Rejected.
    if (resultado != QDialog::Accepted)
        m_aceptado = false;
    if (m_aceptado) {
        const QFileInfo carpeta(Ruta->text().trimmed());
        // The text is trimmed first, so "  /tmp  " is checked as "/tmp"; blank text is refused
        // before QFileInfo sees it.
        if (Ruta->text().trimmed().isEmpty() || !carpeta.isDir()) {
            m_aceptado = false;
            MostrarMensaje(QStringLiteral("La ruta especificada no es válida."), kMensajeError);
            return; // stays open
        }
    }
    QDialog::done(resultado);
}

QString ElegirCarpetaExportar(QWidget *parent)
{
    TSelDir dialogo(parent);
    // Both the exec result and the flag must say accepted.
    if (dialogo.exec() != QDialog::Accepted || !dialogo.Aceptado())
        return {};
    // Returns the same trimmed text that done checked; on Windows "C:\Datos" becomes "C:/Datos".
    return QDir::fromNativeSeparators(dialogo.Ruta->text().trimmed());
}
