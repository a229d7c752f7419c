/*
 * Turns a page file's bytes into one styled tree per `tform`. The bytes are decoded by their
 * declaration, then read whole into a plain element tree. That reading rejects DOCTYPE, entity
 * references, foreign namespaces and excessive nesting. The whole tree is read first, so each
 * `tform` can gather all its style sheets and pictures before its `body` is built, wherever they
 * appear. `Constructor` then walks the body and checks each element, attribute, child and text
 * against `Definiciones`. Each element's style is built from the inherited style, then tag
 * defaults, then style-sheet classes, then the `style` attribute, then `xml:space`; later steps
 * win.
 */
#include "DocumentoTform.h"

#include "common/Error.h"
#include "common/Texto1252.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <QXmlStreamReader>

namespace {
// Elements must carry either no namespace or this one; anything else fails in `LeerArbol`.
const QString kEspacioXhtml = QStringLiteral("http://www.w3.org/1999/xhtml");

// A plain element tree, read first so that style sheets and pictures may follow the body.
struct NodoXml {
    // When true the node is a run of characters held in `texto`, with no name, attributes or
    // children.
    bool esTexto = false;
    QString nombre;
    QString texto;
    // Qualified names in file order, so `xml:space` keeps its prefix and is matched as written.
    QList<QPair<QString, QString>> atributos;
    int linea = 0;
    std::vector<std::unique_ptr<NodoXml>> hijos;

    NodoXml() = default;
    NodoXml(const NodoXml &) = delete;
    NodoXml &operator=(const NodoXml &) = delete;
    // Freed through `LiberarHijos`, so a deep tree never needs one destructor frame per level.
    ~NodoXml() { LiberarHijos(hijos); }

    // Returns the first attribute of that name, or an empty string when it is absent. Use
    // `tieneAtributo` to tell an absent attribute from an empty one.
    QString atributo(const QString &n) const
    {
        for (const auto &[k, v] : atributos)
            if (k == n)
                return v;
        return {};
    }
    bool tieneAtributo(const QString &n) const
    {
        for (const auto &a : atributos)
            if (a.first == n)
                return true;
        return false;
    }
    // Joins only the direct text children; text inside child elements is left out.
    QString textoCompleto() const
    {
        QString t;
        for (const auto &h : hijos)
            if (h->esTexto)
                t += h->texto;
        return t;
    }
};

// Always throws, adding the line to the reason. Callers rely on it never returning.
[[noreturn]] void Fallo(const QString &motivo, int linea)
{
    throw ErrorVelmoran(QStringLiteral("%1 (línea %2)").arg(motivo).arg(linea));
}

std::unique_ptr<NodoXml> LeerArbol(const QString &texto)
{
    QXmlStreamReader lector(texto);
    std::unique_ptr<NodoXml> raiz;
    // Raw pointers to the open elements, innermost last; the tree built from `raiz` owns them.
    std::vector<NodoXml *> pila;
    while (!lector.atEnd()) {
        const auto token = lector.readNext();
        const int linea = static_cast<int>(lector.lineNumber());
        switch (token) {
        // A DTD is refused outright, so no entity can ever be defined. Any entity reference the
        // reader reports is therefore undefined.
        case QXmlStreamReader::DTD: Fallo(QStringLiteral("tiene una declaración DOCTYPE, que no está admitida"), linea);
        case QXmlStreamReader::EntityReference:
            Fallo(QStringLiteral("usa la entidad «&%1;», que no está definida").arg(lector.name()), linea);
        case QXmlStreamReader::StartElement: {
            // `pila.size()` counts the open ancestors. The root is read with size 0 (level 1), and
            // an element met with 256 open ancestors (level 257) fails.
            if (pila.size() >= static_cast<size_t>(kProfundidadMaximaTform))
                Fallo(QStringLiteral("tiene más de %1 niveles de elementos anidados").arg(kProfundidadMaximaTform),
                      linea);
            const QString ns = lector.namespaceUri().toString();
            if (!ns.isEmpty() && ns != kEspacioXhtml)
                Fallo(QStringLiteral("el elemento «%1» pertenece al espacio de nombres «%2», que no está admitido")
                          .arg(lector.qualifiedName().toString(), ns),
                      linea);
            auto nodo = std::make_unique<NodoXml>();
            nodo->nombre = lector.name().toString();
            nodo->linea = linea;
            for (const auto &a : lector.attributes())
                nodo->atributos.append({a.qualifiedName().toString(), a.value().toString()});
            NodoXml *puntero = nodo.get();
            // The first element becomes the root; every later element hangs from the innermost
            // open one.
            if (pila.empty())
                raiz = std::move(nodo);
            else
                pila.back()->hijos.push_back(std::move(nodo));
            pila.push_back(puntero);
            break;
        }
        case QXmlStreamReader::EndElement: pila.pop_back(); break;
        // Text outside the root element has no parent here and is dropped.
        case QXmlStreamReader::Characters:
            if (!pila.empty()) {
                auto t = std::make_unique<NodoXml>();
                t->esTexto = true;
                t->texto = lector.text().toString();
                t->linea = linea;
                pila.back()->hijos.push_back(std::move(t));
            }
            break;
        default: break;
        }
    }
    // Checked only after the loop: on an error the reader stops, so `atEnd` ends the loop and the
    // cause is reported here.
    if (lector.hasError())
        throw ErrorVelmoran(QStringLiteral("no es un XML bien formado (línea %1, columna %2): %3")
                                .arg(lector.lineNumber())
                                .arg(lector.columnNumber())
                                .arg(lector.errorString()));
    if (!raiz)
        throw ErrorVelmoran(QStringLiteral("no contiene ningún elemento"));
    return raiz;
}

// What each element of the body may be, carry and contain.
enum class Contenido { Bloques, EnLinea, Filas, Celdas, Vacio };
// How one element of the body is checked: the node type it becomes, the kind of children it may
// hold, and its extra admitted attributes.
struct DefinicionElemento {
    NodoTform::Tipo tipo;
    Contenido contenido;
    QStringList atributos; // besides class, style, id and xml:space
};

// Any element absent from this table is refused by `Constructor`. `td` and `th` both become cells,
// `thead` and `tbody` both become row groups, and the inline emphasis tags all become `Tramo`.
const QHash<QString, DefinicionElemento> &Definiciones()
{
    static const QHash<QString, DefinicionElemento> d{
        {"body", {NodoTform::Cuerpo, Contenido::Bloques, {}}},
        {"div", {NodoTform::Division, Contenido::Bloques, {}}},
        {"p", {NodoTform::Parrafo, Contenido::EnLinea, {}}},
        {"table", {NodoTform::Tabla, Contenido::Filas, {"width"}}},
        {"thead", {NodoTform::GrupoFilas, Contenido::Filas, {}}},
        {"tbody", {NodoTform::GrupoFilas, Contenido::Filas, {}}},
        {"tr", {NodoTform::Fila, Contenido::Celdas, {"height"}}},
        {"td", {NodoTform::Celda, Contenido::Bloques, {"width", "height", "colspan"}}},
        {"th", {NodoTform::Celda, Contenido::Bloques, {"width", "height", "colspan"}}},
        {"span", {NodoTform::Tramo, Contenido::EnLinea, {}}},
        {"b", {NodoTform::Tramo, Contenido::EnLinea, {}}},
        {"strong", {NodoTform::Tramo, Contenido::EnLinea, {}}},
        {"i", {NodoTform::Tramo, Contenido::EnLinea, {}}},
        {"em", {NodoTform::Tramo, Contenido::EnLinea, {}}},
        {"u", {NodoTform::Tramo, Contenido::EnLinea, {}}},
        {"br", {NodoTform::Salto, Contenido::Vacio, {}}},
        {"img", {NodoTform::Imagen, Contenido::Vacio, {"src", "width", "height", "alt"}}},
    };
    return d;
}

// Checks whether `hijo` may sit in a parent of kind `contenido`. Block content takes anything but
// `body`, row groups, rows and cells. Row groups are allowed only directly under `table`, so a
// `tbody` inside a `thead` fails. Empty elements take no child at all.
bool PermitidoEn(Contenido contenido, const QString &hijo, const QString &padre)
{
    const NodoTform::Tipo t = Definiciones().value(hijo).tipo;
    switch (contenido) {
    case Contenido::Bloques:
        return hijo != QLatin1String("body") && t != NodoTform::GrupoFilas && t != NodoTform::Fila
            && t != NodoTform::Celda;
    case Contenido::EnLinea: return t == NodoTform::Tramo || t == NodoTform::Salto || t == NodoTform::Imagen;
    case Contenido::Filas:
        return t == NodoTform::Fila || (t == NodoTform::GrupoFilas && padre == QLatin1String("table"));
    case Contenido::Celdas: return t == NodoTform::Celda;
    case Contenido::Vacio: return false;
    }
    return false;
}

// An absent attribute yields a default `LongitudCss`. Bare numbers get `px` appended: "12" becomes
// "12px" and "1.5" becomes "1.5px". Other text goes to `LeerLongitud` as written.
LongitudCss LongitudAtributo(const NodoXml &x, const QString &nombre)
{
    if (!x.tieneAtributo(nombre))
        return {};
    QString v = x.atributo(nombre).trimmed();
    static const QRegularExpression numero(QStringLiteral("^\\d+(\\.\\d+)?$"));
    if (numero.match(v).hasMatch())
        v += QLatin1String("px"); // a bare number is in pixels, as in HTML
    try {
        LongitudCss l = LeerLongitud(v);
        // Negative lengths and `em` go through the same handler as unreadable values, so every bad
        // value gets one message.
        if (l.valor < 0 || l.unidad == LongitudCss::Em)
            throw ErrorVelmoran(QString());
        return l;
    } catch (const ErrorVelmoran &) {
        Fallo(QStringLiteral("el valor «%1» del atributo «%2» de «%3» no es válido")
                  .arg(x.atributo(nombre), nombre, x.nombre),
              x.linea);
    }
}

// Builds `NodoTform` trees from the plain tree. It keeps references to the style sheet, the
// decoded pictures and the names of empty picture slots, so all three must outlive it.
class Constructor {
public:
    Constructor(const HojaEstilo &hoja, const QHash<QString, QImage> &imagenes, const QSet<QString> &vacias)
        : m_hoja(hoja), m_imagenes(imagenes), m_vacias(vacias)
    {
    }

    std::unique_ptr<NodoTform> elemento(const NodoXml &x, const EstiloCss &estiloPadre)
    {
        const auto it = Definiciones().constFind(x.nombre);
        if (it == Definiciones().constEnd())
            Fallo(QStringLiteral("contiene el elemento no admitido «%1»").arg(x.nombre), x.linea);
        const DefinicionElemento &def = *it;
        // Only `class`, `style`, `id`, `xml:space` and the element's listed attributes pass;
        // anything else fails before any node is built.
        for (const auto &[nombre, valor] : x.atributos) {
            if (nombre == QLatin1String("class") || nombre == QLatin1String("style") || nombre == QLatin1String("id")
                || nombre == QLatin1String("xml:space") || def.atributos.contains(nombre))
                continue;
            Fallo(QStringLiteral("contiene el atributo no admitido «%1» en «%2»").arg(nombre, x.nombre), x.linea);
        }

        auto n = std::make_unique<NodoTform>();
        n->tipo = def.tipo;
        n->etiqueta = x.nombre;
        n->linea = x.linea;
        // Set here only on the `thead` group itself.
        n->cabecera = x.nombre == QLatin1String("thead");
        // Starts from what the parent passes down. Tag defaults such as bold centred `th` come
        // next, so a class or `style` can still override them.
        n->estilo = estiloPadre.heredado();
        EstiloCss &e = n->estilo;
        if (x.nombre == QLatin1String("th")) {
            e.peso = 700;
            e.alineacion = Qt::AlignHCenter;
        } else if (x.nombre == QLatin1String("b") || x.nombre == QLatin1String("strong")) {
            e.peso = 700;
        } else if (x.nombre == QLatin1String("i") || x.nombre == QLatin1String("em")) {
            e.cursiva = true;
        } else if (x.nombre == QLatin1String("u")) {
            e.subrayado = true;
        }
        // Class names are split on single spaces with empty parts skipped: "a  b" gives "a" and
        // "b".
        m_hoja.aplicar(x.nombre, x.atributo(QStringLiteral("class")).split(QLatin1Char(' '), Qt::SkipEmptyParts), e);
        if (x.tieneAtributo(QStringLiteral("style"))) {
            for (const auto &[propiedad, valor] : LeerDeclaraciones(x.atributo(QStringLiteral("style")), x.linea))
                AplicarDeclaracion(propiedad, valor, e);
        }
        if (x.tieneAtributo(QStringLiteral("xml:space"))) {
            const QString v = x.atributo(QStringLiteral("xml:space"));
            if (v != QLatin1String("preserve") && v != QLatin1String("default"))
                Fallo(QStringLiteral("el valor «%1» de «xml:space» no es válido").arg(v), x.linea);
            // `preserve` switches to pre-wrap only when no `white-space` was set explicitly.
            // `default` leaves the inherited setting.
            if (v == QLatin1String("preserve") && !e.espaciosFijados)
                e.espacios = EspaciosCss::PreWrap;
        }

        if (def.tipo == NodoTform::Celda) {
            if (x.tieneAtributo(QStringLiteral("colspan"))) {
                bool ok = false;
                // Takes an integer from 1 to 100 after trimming: "3 " passes, while "0", "101" and
                // "2.5" fail.
                n->columnas = x.atributo(QStringLiteral("colspan")).trimmed().toInt(&ok);
                if (!ok || n->columnas < 1 || n->columnas > 100)
                    Fallo(QStringLiteral("el valor «%1» de «colspan» no es válido")
                              .arg(x.atributo(QStringLiteral("colspan"))),
                          x.linea);
            }
        }
        // Read for every element, but only elements that list `width` or `height` can carry them
        // past the attribute check; for the rest they stay default.
        n->anchoAtributo = LongitudAtributo(x, QStringLiteral("width"));
        n->altoAtributo = LongitudAtributo(x, QStringLiteral("height"));
        if (def.tipo == NodoTform::Imagen) {
            n->texto = x.atributo(QStringLiteral("src"));
            if (n->texto.isEmpty())
                Fallo(QStringLiteral("la imagen no tiene atributo «src»"), x.linea);
            // `src` must name a picture from `images`, either decoded or declared with empty
            // content.
            if (!m_imagenes.contains(n->texto) && !m_vacias.contains(n->texto))
                Fallo(QStringLiteral("la imagen «%1» no está incluida en la página").arg(n->texto), x.linea);
        }

        const bool bloques = def.contenido == Contenido::Bloques;
        for (const auto &h : x.hijos) {
            if (h->esTexto) {
                // Text is kept under inline and block content. Under rows, cells-only or empty
                // elements, whitespace is dropped and anything else fails.
                if (def.contenido == Contenido::EnLinea || bloques) {
                    auto t = std::make_unique<NodoTform>();
                    t->tipo = NodoTform::Texto;
                    t->texto = h->texto;
                    t->linea = h->linea;
                    t->estilo = e;
                    // Text copies the element's full style. Its background is kept only when the
                    // parent is an inline `Tramo`; text directly inside a block carries none.
                    if (def.tipo != NodoTform::Tramo)
                        t->estilo.fondo = QColor();
                    n->hijos.push_back(std::move(t));
                } else if (!h->texto.trimmed().isEmpty()) {
                    Fallo(QStringLiteral("«%1» no puede contener texto («%2»)")
                              .arg(x.nombre, h->texto.trimmed().left(30)),
                          h->linea);
                }
                continue;
            }
            // Unknown names skip this check and fail instead at the top of the recursive call,
            // with the "not admitted" reason.
            if (Definiciones().contains(h->nombre) && !PermitidoEn(def.contenido, h->nombre, x.nombre))
                Fallo(QStringLiteral("el elemento «%1» no puede ir dentro de «%2»").arg(h->nombre, x.nombre), h->linea);
            // Recursion follows the nesting, which `LeerArbol` already bounded by
            // `kProfundidadMaximaTform`.
            n->hijos.push_back(elemento(*h, e));
        }
        if (bloques)
            QuitarBlancosJuntoABloques(n->hijos);
        return n;
    }

private:
    // Blanks between blocks (or at the container's edges) are layout of the file, not text;
    // blanks between two inline siblings are kept: they separate words.
    static void QuitarBlancosJuntoABloques(std::vector<std::unique_ptr<NodoTform>> &hijos)
    {
        // A blank is a text node that trims to empty, whatever its length.
        auto esBlanco = [](const NodoTform &n) { return n.tipo == NodoTform::Texto && n.texto.trimmed().isEmpty(); };
        // Every decision is made against the original list before anything moves, so removing one
        // blank never changes its neighbours' outcome.
        std::vector<bool> quitar(hijos.size(), false);
        // Example: in [p, " ", span, " ", b] the first blank is dropped because its left neighbour
        // is a block, while the second is kept between two inline nodes. A blank at either end is
        // always dropped.
        for (size_t i = 0; i < hijos.size(); ++i)
            quitar[i] = esBlanco(*hijos[i])
                && (i == 0 || !hijos[i - 1]->esEnLinea() || i + 1 == hijos.size() || !hijos[i + 1]->esEnLinea());
        std::vector<std::unique_ptr<NodoTform>> quedan;
        for (size_t i = 0; i < hijos.size(); ++i)
            if (!quitar[i])
                quedan.push_back(std::move(hijos[i]));
        hijos = std::move(quedan);
    }

public:
private:
    const HojaEstilo &m_hoja;
    const QHash<QString, QImage> &m_imagenes;
    const QSet<QString> &m_vacias;
};

// Lets a structural element hold only whitespace text; its child elements are checked elsewhere.
void SoloEspacios(const NodoXml &x)
{
    for (const auto &h : x.hijos)
        if (h->esTexto && !h->texto.trimmed().isEmpty())
            Fallo(QStringLiteral("«%1» no puede contener texto («%2»)").arg(x.nombre, h->texto.trimmed().left(30)),
                  h->linea);
}

// With no list given, any attribute fails.
void SinAtributos(const NodoXml &x, const QStringList &admitidos = {})
{
    for (const auto &a : x.atributos)
        if (!admitidos.contains(a.first))
            Fallo(QStringLiteral("contiene el atributo no admitido «%1» en «%2»").arg(a.first, x.nombre), x.linea);
}

// A `tform` may hold any number of `style` elements, added to one sheet in file order, plus
// `images` elements and exactly one `body`. Picture names must be unique across all `images`
// elements.
FormularioTform LeerFormulario(const NodoXml &tform)
{
    SinAtributos(tform);
    SoloEspacios(tform);
    HojaEstilo hoja;
    QHash<QString, QImage> imagenes;
    QSet<QString> vacias;
    const NodoXml *cuerpo = nullptr;
    for (const auto &h : tform.hijos) {
        if (h->esTexto)
            continue;
        if (h->nombre == QLatin1String("style")) {
            SinAtributos(*h, {QStringLiteral("type")});
            for (const auto &c : h->hijos)
                if (!c->esTexto)
                    Fallo(QStringLiteral("«style» solo puede contener texto"), c->linea);
            // The line recorded for a text node is where it ends. Subtracting its newlines gives
            // the line where the sheet text starts, so style errors point at the right line.
            const int linea = h->hijos.empty()
                ? h->linea
                : h->hijos.front()->linea - static_cast<int>(h->hijos.front()->texto.count(QLatin1Char('\n')));
            hoja.anadir(h->textoCompleto(), linea);
        } else if (h->nombre == QLatin1String("body")) {
            if (cuerpo)
                Fallo(QStringLiteral("tiene más de un elemento «body»"), h->linea);
            cuerpo = h.get();
        } else if (h->nombre == QLatin1String("images")) {
            SinAtributos(*h);
            SoloEspacios(*h);
            for (const auto &img : h->hijos) {
                if (img->esTexto)
                    continue;
                if (img->nombre != QLatin1String("image"))
                    Fallo(QStringLiteral("contiene el elemento no admitido «%1» en «images»").arg(img->nombre),
                          img->linea);
                SinAtributos(*img);
                SoloEspacios(*img);
                const NodoXml *nombre = nullptr, *contenido = nullptr;
                for (const auto &p : img->hijos) {
                    if (p->esTexto)
                        continue;
                    // Only the first `name` and the first `content` are taken; a repeat or any
                    // other element fails.
                    if (p->nombre == QLatin1String("name") && !nombre)
                        nombre = p.get();
                    else if (p->nombre == QLatin1String("content") && !contenido)
                        contenido = p.get();
                    else
                        Fallo(QStringLiteral("contiene el elemento no admitido o repetido «%1» en «image»")
                                  .arg(p->nombre),
                              p->linea);
                    SinAtributos(*p);
                }
                if (!nombre || !contenido)
                    Fallo(QStringLiteral("a «image» le falta «name» o «content»"), img->linea);
                // Names are compared after trimming, so " logo " and "logo" collide.
                const QString n = nombre->textoCompleto().trimmed();
                if (n.isEmpty())
                    Fallo(QStringLiteral("una imagen no tiene nombre"), nombre->linea);
                if (imagenes.contains(n) || vacias.contains(n))
                    Fallo(QStringLiteral("la imagen «%1» está repetida").arg(n), nombre->linea);
                QByteArray base64 = contenido->textoCompleto().toLatin1();
                // Whitespace is removed so that wrapped base64 still decodes under the
                // abort-on-error option.
                base64.replace(' ', "").replace('\n', "").replace('\r', "").replace('\t', "");
                // Empty content declares a named slot with no picture; an `img` may refer to it.
                if (base64.isEmpty()) {
                    vacias.insert(n); // a slot without a picture (drafts carry no barcode)
                    continue;
                }
                const auto decodificado
                    = QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
                QImage imagen;
                // Bad base64 leaves the image null, as does data that is not a picture format;
                // both end in the same failure.
                if (decodificado)
                    imagen = QImage::fromData(*decodificado);
                if (imagen.isNull())
                    Fallo(QStringLiteral("la imagen «%1» no se puede decodificar").arg(n), contenido->linea);
                imagenes.insert(n, imagen);
            }
        } else {
            Fallo(QStringLiteral("contiene el elemento no admitido «%1» en «tform»").arg(h->nombre), h->linea);
        }
    }
    if (!cuerpo)
        Fallo(QStringLiteral("el elemento «tform» no tiene «body»"), tform.linea);
    FormularioTform f;
    // Page settings come from the combined sheet after every `style` element has been added.
    f.pagina = hoja.pagina();
    f.imagenes = imagenes;
    // The constructor refers to `f.imagenes`, the copy stored in the result, which lives as long
    // as `f`.
    Constructor c(hoja, f.imagenes, vacias);
    // The body starts from a default style, since it has no parent.
    f.cuerpo = c.elemento(*cuerpo, EstiloCss());
    return f;
}
} // namespace

QString DecodificarXml(const QByteArray &bytes)
{
    // Looks for a declared encoding only at the very start of the text, in its first 200 bytes
    // read as Latin-1.
    static const QRegularExpression declaracion(
        QStringLiteral("^\\s*<\\?xml[^>]*encoding\\s*=\\s*[\"']([A-Za-z0-9._-]+)[\"']"));
    QByteArray cuerpo = bytes;
    // A UTF-8 byte-order mark is removed whatever encoding the declaration names.
    if (cuerpo.startsWith("\xEF\xBB\xBF"))
        cuerpo.remove(0, 3);
    const auto m = declaracion.match(QString::fromLatin1(cuerpo.left(200)));
    const QString codificacion = m.hasMatch() ? m.captured(1).toLower() : QStringLiteral("utf-8");
    // Names are lowercased first, so "ISO-8859-1" and "Windows-1252" match. All four Latin names
    // are decoded as windows-1252.
    if (codificacion == QLatin1String("windows-1252") || codificacion == QLatin1String("cp1252")
        || codificacion == QLatin1String("iso-8859-1") || codificacion == QLatin1String("latin1"))
        return De1252(cuerpo);
    if (codificacion == QLatin1String("utf-8") || codificacion == QLatin1String("utf8")) {
        // Stateless decoding of the whole buffer. Any invalid sequence sets `hasError`, and the
        // page is refused instead of being given replacement characters.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString t = utf8(cuerpo);
        if (utf8.hasError())
            throw ErrorVelmoran(QStringLiteral("no es texto UTF-8 válido"));
        return t;
    }
    // Reports the encoding name as written in the file, not lowercased.
    throw ErrorVelmoran(QStringLiteral("la codificación «%1» no está admitida").arg(m.captured(1)));
}

std::vector<FormularioTform> LeerPaginaTform(const QByteArray &bytes)
{
    QString texto = DecodificarXml(bytes);
    // The text is decoded already: the declaration must not make the parser decode it again.
    static const QRegularExpression declaracion(QStringLiteral("^\\s*<\\?xml[^>]*\\?>"));
    const auto m = declaracion.match(texto);
    if (m.hasMatch())
        texto.replace(0, m.capturedLength(), QString(m.captured(0).count(QLatin1Char('\n')), QLatin1Char('\n')));
    const auto raiz = LeerArbol(texto);
    std::vector<FormularioTform> formularios;
    // A `tform` root gives one form. A `tforms` root must have no attributes and only whitespace
    // text, and must hold at least one `tform`, each read in order.
    if (raiz->nombre == QLatin1String("tform")) {
        formularios.push_back(LeerFormulario(*raiz));
    } else if (raiz->nombre == QLatin1String("tforms")) {
        SinAtributos(*raiz);
        SoloEspacios(*raiz);
        for (const auto &h : raiz->hijos) {
            if (h->esTexto)
                continue;
            if (h->nombre != QLatin1String("tform"))
                Fallo(QStringLiteral("contiene el elemento no admitido «%1» en «tforms»").arg(h->nombre), h->linea);
            formularios.push_back(LeerFormulario(*h));
        }
        if (formularios.empty())
            Fallo(QStringLiteral("«tforms» no contiene ningún «tform»"), raiz->linea);
    } else {
        Fallo(QStringLiteral("el elemento raíz es «%1»; se esperaba «tform» o «tforms»").arg(raiz->nombre),
              raiz->linea);
    }
    // Any failure has already thrown, so the list always holds at least one form.
    return formularios;
}
