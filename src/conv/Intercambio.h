#pragma once
// The exchange document (root comApp) as the converters see it: the page files listed under
// workPaths/inFiles, and the answer written under response.
#include <QDomDocument>
#include <QString>
#include <QStringList>

struct RespuestaIntercambio {
    bool presente = false;
    QString estado, codigo, descripcion;
    // "0" is success; "1" with code "0" is success with a notice; anything else is failure.
    bool exito() const
    {
        return estado == QLatin1String("0") || (estado == QLatin1String("1") && codigo == QLatin1String("0"));
    }
};

// Reads and parses the document; raises ErrorVelmoran when it cannot be read, is not XML, is
// nested more than 64 levels deep or its root is not comApp.
QDomDocument LeerIntercambio(const QString &ruta);

// The full paths of comApp/workPaths/inFiles/inFile, in document order.
QStringList PaginasIntercambio(const QDomDocument &documento);

RespuestaIntercambio LeerRespuesta(const QDomDocument &documento);

// Replaces comApp/response with state, error/code and error/description.
void PonerRespuesta(QDomDocument &documento, const QString &estado, const QString &codigo, const QString &descripcion);

// Writes the document as UTF-8 with its declaration, atomically. Raises ErrorVelmoran.
void GuardarIntercambio(const QDomDocument &documento, const QString &ruta);

// Writes a work-folder file (page PDFs, the joined PDF, the exchange document) in one go,
// without forcing it to disk: these files live only while the pipeline runs. Raises ErrorVelmoran.
void EscribirArchivoTrabajo(const QString &ruta, const QByteArray &datos);

// The PDF written for one page file: the same name with the extension .pdf.
QString PdfDePagina(const QString &paginaXml);
