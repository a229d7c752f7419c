/*
 * Draws each form page as a grayscale image from its layout description, then stores the images
 * and a copy of the layouts. GenerarPaginas drives the work: for each page number in
 * kOrdenImagenes it reads the layout once and builds an O and an S variant, applying
 * AplicarServicios to S. It checks accessible names, then draws each variant at scale 1 and 2.
 * DibujarPagina paints the layout's fixed elements first and the field placeholders over them:
 * empty boxes, checkboxes and grid frames with column titles. Each image is PNG-encoded, passed
 * through TCrypto's Cifrar and written with GuardarArchivo.
 */
#include "DibujoPaginas.h"
#include "formulario/NombresAccesibles.h"

#include "common/ArchivoAtomico.h"
#include "common/Error.h"
#include "common/TCrypto.h"
#include "formulario/CatalogoCampos.h"
#include "formulario/DisposicionServicios.h"
#include "formulario/Paginas.h"

#include <QBuffer>
#include <QDir>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <vector>

namespace {

const QColor kNegro(0, 0, 0);
const QColor kGrisCaja(236, 236, 236);
const QColor kBordeCaja(150, 150, 150);
const QColor kGrisTitulo(217, 217, 217);

// Converts points to pixels at 96 pixels per inch, with a point being 1/72 inch: 9 points gives
// qRound(12.0) = 12 pixels and 12 points gives 16. Setting a pixel size keeps the size from
// depending on the machine's logical DPI.
QFont Fuente(int puntos, bool negrita)
{
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(qRound(puntos * 96.0 / 72.0));
    f.setBold(negrita);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

void DibujarElemento(QPainter &p, const ElementoDibujo &e, const QSize &pagina)
{
    // Pen and brush are reset for each element so a fill or thick pen left by the previous one
    // does not carry over.
    p.setPen(QPen(kNegro, 1));
    p.setBrush(Qt::NoBrush);
    switch (e.tipo) {
    // Drawn at fixed coordinates, ignoring e.rect; only the rule under it uses the page width,
    // ending 40 pixels from the right edge to match its 40-pixel left start.
    case ElementoDibujo::Cabecera: {
        p.setFont(Fuente(12, true));
        p.drawText(QRect(40, 12, 490, 20), Qt::AlignLeft | Qt::AlignVCenter, e.texto);
        p.setFont(Fuente(9, false));
        p.drawText(QRect(40, 34, 490, 18), Qt::AlignLeft | Qt::AlignVCenter, e.subtexto);
        p.setPen(QPen(kNegro, 2));
        p.drawLine(40, 66, pagina.width() - 40, 66);
        break;
    }
    case ElementoDibujo::Titulo:
        p.setBrush(kGrisTitulo);
        p.drawRect(e.rect);
        p.setFont(Fuente(10, true));
        p.drawText(e.rect.adjusted(6, 0, -6, 0), Qt::AlignLeft | Qt::AlignVCenter, e.texto);
        break;
    case ElementoDibujo::Subtitulo:
        p.setFont(Fuente(9, true));
        p.drawText(e.rect, Qt::AlignLeft | Qt::AlignVCenter, e.texto);
        p.drawLine(e.rect.left(), e.rect.bottom(), e.rect.right(), e.rect.bottom());
        break;
    case ElementoDibujo::Texto: {
        p.setFont(Fuente(e.tamano, e.negrita));
        // The box is sized to the measured text plus 2 pixels, so e.rect's width is ignored. With
        // derecha, e.rect.x() becomes the right edge, so the text ends there.
        const int ancho = p.fontMetrics().horizontalAdvance(e.texto) + 2;
        QRect r(e.rect.x(), e.rect.y(), ancho, e.rect.height());
        if (e.derecha)
            r.moveRight(e.rect.x());
        p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, e.texto);
        break;
    }
    case ElementoDibujo::Parrafo:
        p.setFont(Fuente(e.tamano, e.negrita));
        // Wraps at word boundaries within e.rect's width, starting at its top.
        p.drawText(e.rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, e.texto);
        break;
    case ElementoDibujo::Marco: p.drawRect(e.rect); break;
    case ElementoDibujo::Linea: p.drawLine(e.linea); break;
    case ElementoDibujo::Nif:
        p.setFont(Fuente(9, true));
        // The fixed label takes the first 122 pixels; the underline starts 2 pixels after it and
        // runs to the rect's right edge.
        p.drawText(QRect(e.rect.x(), e.rect.y(), 122, e.rect.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("NIF de la empresa:"));
        p.drawLine(e.rect.x() + 124, e.rect.bottom(), e.rect.right(), e.rect.bottom());
        break;
    }
}

void DibujarCaja(QPainter &p, const QRect &r)
{
    p.setPen(QPen(kBordeCaja, 1));
    p.setBrush(kGrisCaja);
    // Shrinking by one pixel keeps the 1-pixel outline inside r, because Qt draws a rectangle's
    // outline one pixel past its width and height.
    p.drawRect(r.adjusted(0, 0, -1, -1));
}

// The font of one column title: 8 points bold, smaller only as far as needed for its longest
// word to fit the column's width (never under 6 points).
QFont FuenteTitulo(const QString &texto, int ancho)
{
    // Steps down by half a point (8, 7.5, 7, 6.5, 6) and returns 6 even if a word still overflows.
    // Only single words are measured because the title wraps between words when drawn.
    for (double puntos = 8.0;; puntos -= 0.5) {
        QFont f(QStringLiteral("Liberation Sans"));
        f.setPixelSize(qRound(puntos * 96.0 / 72.0));
        f.setBold(true);
        const QFontMetrics medida(f);
        bool cabe = true;
        for (const QString &palabra : texto.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            cabe = cabe && medida.horizontalAdvance(palabra) <= ancho;
        if (cabe || puntos <= 6.0)
            return f;
    }
}

// The column titles of a grid, printed in a band just above it at a legible size: the band is
// as tall as the longest wrapped title needs (30 pixels at least), and the last column reaches
// the frame's right edge, so the header covers the whole frame.
void DibujarCabeceraTabla(QPainter &p, const QRect &r, const DefinicionCampo &d, const QList<int> &anchos)
{
    // Finds the last column with a positive width; that one is stretched to the frame's right
    // edge.
    int ultima = -1;
    for (int c = 0; c < anchos.size(); ++c)
        if (anchos[c] > 0)
            ultima = c;
    struct Celda {
        int x, ancho;
        QString texto;
        QFont fuente;
    };
    std::vector<Celda> celdas;
    int x = r.x() + 1;
    int alto = 30;
    for (int c = 0; c < anchos.size(); ++c) {
        // Each column is clipped so it never passes the frame's right edge, and the last takes all
        // the remaining space. Example: right edge 500, x at 460, widths 30 then 50 (last): the
        // first cell is 30 wide, x moves to 490, and the last is 10 wide.
        const int w = c == ultima ? r.right() - x : std::min(anchos[c], r.right() - x);
        // Columns with a width of zero or less are skipped, and so is any column once x has
        // reached the edge; a skipped column does not advance x.
        if (anchos[c] <= 0 || w <= 0)
            continue;
        // value(c) gives an empty title when the definition has fewer elements than there are
        // columns.
        const QString texto = d.elementos.value(c);
        const QFont fuente = FuenteTitulo(texto, w - 4);
        const QRect medida
            = QFontMetrics(fuente).boundingRect(QRect(0, 0, w - 4, 1000), Qt::AlignCenter | Qt::TextWordWrap, texto);
        alto = std::max(alto, medida.height() + 6);
        celdas.push_back({x, w, texto, fuente});
        x += anchos[c];
    }
    // The band sits directly above the frame, outside r, and is as tall as the tallest title,
    // never under 30 pixels.
    const QRect banda(r.x(), r.y() - alto, r.width(), alto);
    p.setPen(QPen(kNegro, 1));
    p.setBrush(kGrisTitulo);
    p.drawRect(banda);
    for (const Celda &c : celdas) {
        const QRect celda(c.x, banda.y(), c.ancho, alto);
        p.setFont(c.fuente);
        p.drawText(celda.adjusted(2, 1, -2, -1), Qt::AlignCenter | Qt::TextWordWrap, c.texto);
        // A divider follows each cell except one that ends at the frame's edge, where the band's
        // own border closes it.
        if (celda.right() < r.right() - 1)
            p.drawLine(celda.right() + 1, banda.y(), celda.right() + 1, banda.bottom());
    }
}

void DibujarCampo(QPainter &p, const ColocacionCampo &c, const QString &tipo)
{
    // A field name with no definition draws nothing.
    const DefinicionCampo *d = BuscarDefinicion(c.nombre);
    if (!d)
        return;
    const QRect &r = c.rect;
    switch (d->tipo) {
    case TipoCampo::Edicion:
    case TipoCampo::Memo:
    case TipoCampo::Lista: DibujarCaja(p, r); break;
    case TipoCampo::Casilla: {
        // The checkbox is at most 14 pixels square, shrunk to fit r and centred in it.
        const int lado = std::min({r.width(), r.height(), 14});
        p.setPen(QPen(kNegro, 1));
        p.setBrush(Qt::white);
        p.drawRect(QRect(r.x() + (r.width() - lado) / 2, r.y() + (r.height() - lado) / 2, lado, lado));
        break;
    }
    case TipoCampo::Tabla:
        p.setPen(QPen(kNegro, 1));
        p.setBrush(Qt::white);
        p.drawRect(r);
        // The column widths come from AnchosTabla for this variant, so the titles can differ
        // between O and S.
        DibujarCabeceraTabla(p, r, *d, AnchosTabla(d->nombre, tipo));
        break;
    default: break;
    }
}

QByteArray Png(const QImage &imagen)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A failed encoding throws instead of returning empty bytes that would then be saved.
    if (!imagen.save(&buffer, "PNG", 80))
        throw ErrorVelmoran(QStringLiteral("No se puede codificar la imagen de una página."));
    return bytes;
}

void Guardar(const QString &ruta, const QImage &imagen)
{
    TCrypto crypto;
    GuardarArchivo(ruta, crypto.Cifrar(Png(imagen)));
}

} // namespace

QImage DibujarPagina(const DisposicionPagina &d, const QString &tipo, int escala)
{
    // escala multiplies both the canvas and the painter's transform, so layout coordinates stay in
    // 1× units. Only black, white and greys are drawn, so the final grayscale conversion keeps
    // every colour used.
    QImage imagen(d.tamano * escala, QImage::Format_RGB32);
    imagen.fill(Qt::white);
    QPainter p(&imagen);
    p.scale(escala, escala); // the same layout, drawn with more pixels: sharp on dense screens
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    for (const ElementoDibujo &e : d.dibujo)
        DibujarElemento(p, e, d.tamano);
    for (const ColocacionCampo &c : d.campos)
        DibujarCampo(p, c, tipo);
    // Ends painting before the image is converted and returned.
    p.end();
    return imagen.convertToFormat(QImage::Format_Grayscale8);
}

void GenerarPaginas(const QString &carpeta, const QString &salidaImagenes, const QString &salidaDisposiciones)
{
    for (const int n : kOrdenImagenes) {
        const QString ruta = RutaDisposicion(carpeta, n);
        const QByteArray texto = LeerArchivo(ruta);
        for (const QString &tipo : {QStringLiteral("O"), QStringLiteral("S")}) {
            DisposicionPagina d = LeerDisposicion(texto, tipo, QDir::toNativeSeparators(ruta));
            // The page number inside the layout must match the file it was read for; a mismatch
            // stops the whole generation.
            if (d.imagen != n)
                throw ErrorVelmoran(QStringLiteral("%1 describe la imagen %2.").arg(ruta).arg(d.imagen));
            // Only the S variant gets AplicarServicios; O is drawn as read.
            if (tipo != QLatin1String("O"))
                AplicarServicios(d);
            ComprobarNombresAccesibles(d, QDir::toNativeSeparators(ruta)); // every control can be named
            const QImage imagen = DibujarPagina(d, tipo);
            const QString carpetaTipo = salidaImagenes
                + (tipo == QLatin1String("O") ? QStringLiteral("/Obras/") : QStringLiteral("/Servicios/"));
            // Named n.bd under Obras or Servicios by variant. When the layout has an inserto, that
            // region is also cut out and saved as n_1.bd.
            Guardar(carpetaTipo + QStringLiteral("%1.bd").arg(n), imagen);
            if (!d.inserto.isEmpty())
                Guardar(carpetaTipo + QStringLiteral("%1_1.bd").arg(n), imagen.copy(d.inserto));
            // Twice the pixels for screens scaled above 100 % (the editor picks it by the
            // screen's device pixel ratio).
            const QImage doble = DibujarPagina(d, tipo, 2);
            Guardar(carpetaTipo + QStringLiteral("%1@2x.bd").arg(n), doble);
            if (!d.inserto.isEmpty())
                Guardar(carpetaTipo + QStringLiteral("%1_1@2x.bd").arg(n),
                        doble.copy(QRect(d.inserto.topLeft() * 2, d.inserto.size() * 2)));
        }
        // The layout text is copied unchanged once per page, after both variants have been drawn,
        // so a throw in either leaves it unwritten.
        GuardarArchivo(RutaDisposicion(salidaDisposiciones, n), texto);
    }
}
