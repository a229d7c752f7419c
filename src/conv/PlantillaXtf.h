#pragma once
// Header, footer and overlay templates (.xtf): texts placed in the header band, the footer band
// or anywhere on the sheet, stamped on every page by the post-processor.
#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>

class QPainter;

struct TextoXtf {
    enum Zona { Cabecera, Pie, Pagina };
    Zona zona = Pagina;
    double x = -1; // mm from the sheet's left edge; < 0: the sheet's centre
    double y = -1; // mm from the zone's top; < 0: the middle of the zone
    Qt::Alignment alineacion = Qt::AlignLeft;
    double angulo = 0; // degrees, counter-clockwise
    double tamano = 10; // points
    QStringList familias{QStringLiteral("Arial")};
    bool negrita = false, cursiva = false;
    QColor color = Qt::black;
    double opacidad = 1;
    QString texto;
    int linea = 0;
};

struct PlantillaXtf {
    QList<TextoXtf> textos;
};

// Reads a template; raises ErrorVelmoran with the reason and line when it is not one.
PlantillaXtf LeerPlantillaXtf(const QByteArray &bytes);

// Paints the template on a sheet of `hojaPx` device pixels (at `ppp` pixels per inch), with
// header and footer bands `bandaMm` high; every "#name#" of `valores` is replaced first.
void PintarPlantillaXtf(QPainter &pintor, const PlantillaXtf &plantilla, QSizeF hojaPx, double ppp, double bandaMm,
                        const QHash<QString, QString> &valores);
