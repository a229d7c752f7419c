#include "DisposicionPagina.h"

#include "CatalogoCampos.h"
#include "common/Error.h"
#include "common/PalabrasLinea.h"

#include <QSet>
#include <QStringList>

namespace {

ErrorVelmoran ErrorLinea(const QString &origen, int linea, const QString &texto)
{
    return ErrorVelmoran(QStringLiteral("%1, línea %2: %3").arg(origen).arg(linea).arg(texto));
}

struct Lector {
    const QStringList &p;
    int pos = 1;
    bool ok = true;
    int Entero()
    {
        if (pos >= p.size()) {
            ok = false;
            return 0;
        }
        bool bien = false;
        const int v = p[pos++].toInt(&bien);
        ok = ok && bien;
        return v;
    }
    QString Texto()
    {
        if (pos >= p.size()) {
            ok = false;
            return {};
        }
        return p[pos++];
    }
    QRect Rect()
    {
        const int x = Entero(), y = Entero(), w = Entero(), h = Entero();
        if (w <= 0 || h <= 0)
            ok = false;
        return QRect(x, y, w, h);
    }
    bool Queda() const { return pos < p.size(); }
};

} // namespace

QRect DisposicionPagina::Rect(const QString &nombre) const
{
    for (const ColocacionCampo &c : campos)
        if (c.nombre == nombre)
            return c.rect;
    return {};
}

QString RutaDisposicion(const QString &carpeta, int imagen) { return carpeta + QStringLiteral("/%1.txt").arg(imagen); }

DisposicionPagina LeerDisposicion(const QByteArray &texto, const QString &tipo, const QString &origen)
{
    DisposicionPagina d;
    QSet<QString> colocados;
    const QStringList lineas = QString::fromUtf8(texto).split(QLatin1Char('\n'));
    for (int i = 0; i < lineas.size(); ++i) {
        const int numero = i + 1;
        bool comillas = false;
        QStringList p = PalabrasDeLinea(lineas[i], &comillas);
        if (comillas)
            throw ErrorLinea(origen, numero, QStringLiteral("faltan las comillas de cierre."));
        if (p.isEmpty())
            continue;
        if (p[0] == QLatin1String("O:") || p[0] == QLatin1String("S:")) {
            const bool esObras = p[0] == QLatin1String("O:");
            if (esObras != (tipo == QLatin1String("O")))
                continue;
            p.removeFirst();
            if (p.isEmpty())
                throw ErrorLinea(origen, numero, QStringLiteral("falta la instrucción."));
        }
        const QString verbo = p[0];
        Lector l{p};
        ElementoDibujo e;
        auto Opciones = [&] {
            while (l.Queda()) {
                const QString o = l.Texto();
                bool esNumero = false;
                const int tam = o.toInt(&esNumero);
                if (esNumero && tam > 0)
                    e.tamano = tam;
                else if (o == QLatin1String("n"))
                    e.negrita = true;
                else if (o == QLatin1String("d"))
                    e.derecha = true;
                else
                    l.ok = false;
            }
        };
        if (verbo == QLatin1String("pagina")) {
            d.imagen = l.Entero();
            const int w = l.Entero(), h = l.Entero();
            d.tamano = QSize(w, h);
            if (w <= 0 || h <= 0)
                l.ok = false;
        } else if (verbo == QLatin1String("cabecera")) {
            e.tipo = ElementoDibujo::Cabecera;
            e.texto = l.Texto();
            e.subtexto = l.Texto();
            d.dibujo.append(e);
        } else if (verbo == QLatin1String("titulo") || verbo == QLatin1String("subtitulo")) {
            e.tipo = verbo == QLatin1String("titulo") ? ElementoDibujo::Titulo : ElementoDibujo::Subtitulo;
            e.rect = l.Rect();
            e.texto = l.Texto();
            d.dibujo.append(e);
        } else if (verbo == QLatin1String("texto")) {
            e.tipo = ElementoDibujo::Texto;
            const int x = l.Entero(), y = l.Entero();
            e.texto = l.Texto();
            Opciones();
            e.rect = QRect(x, y, 1, 18);
            d.dibujo.append(e);
        } else if (verbo == QLatin1String("parrafo")) {
            e.tipo = ElementoDibujo::Parrafo;
            e.rect = l.Rect();
            e.texto = l.Texto();
            Opciones();
            d.dibujo.append(e);
        } else if (verbo == QLatin1String("marco")) {
            e.tipo = ElementoDibujo::Marco;
            e.rect = l.Rect();
            d.dibujo.append(e);
        } else if (verbo == QLatin1String("linea")) {
            e.tipo = ElementoDibujo::Linea;
            const int x1 = l.Entero(), y1 = l.Entero(), x2 = l.Entero(), y2 = l.Entero();
            e.linea = QLine(x1, y1, x2, y2);
            d.dibujo.append(e);
        } else if (verbo == QLatin1String("nif")) {
            e.tipo = ElementoDibujo::Nif;
            const int x = l.Entero(), y = l.Entero();
            e.rect = QRect(x, y, 242, 18);
            d.dibujo.append(e);
            const QString etiqueta = l.Texto();
            if (!BuscarDefinicion(etiqueta) || colocados.contains(etiqueta))
                throw ErrorLinea(origen, numero, QStringLiteral("etiqueta «%1» desconocida o repetida.").arg(etiqueta));
            colocados.insert(etiqueta);
            d.campos.append({etiqueta, QRect(x + 124, y, 118, 18)});
        } else if (verbo == QLatin1String("inserto")) {
            d.inserto = l.Rect();
        } else if (verbo == QLatin1String("campo") || verbo == QLatin1String("serie")) {
            QStringList nombres;
            QRect rect;
            int dx = 0, dy = 0;
            if (verbo == QLatin1String("campo")) {
                nombres.append(l.Texto());
                rect = l.Rect();
            } else {
                const QString patron = l.Texto();
                const int desde = l.Entero(), hasta = l.Entero();
                rect = l.Rect();
                dx = l.Entero();
                dy = l.Entero();
                if (!patron.contains(QLatin1Char('@')) || hasta < desde)
                    l.ok = false;
                for (int n = desde; n <= hasta && l.ok; ++n)
                    nombres.append(QString(patron).replace(QLatin1Char('@'), QString::number(n)));
            }
            for (int k = 0; k < nombres.size() && l.ok; ++k) {
                const QString &nombre = nombres[k];
                const DefinicionCampo *def = BuscarDefinicion(nombre);
                if (!def || !def->tieneControl())
                    throw ErrorLinea(origen, numero,
                                     QStringLiteral("«%1» no es un control visible del formulario.").arg(nombre));
                if (colocados.contains(nombre))
                    throw ErrorLinea(origen, numero, QStringLiteral("«%1» ya está colocado.").arg(nombre));
                colocados.insert(nombre);
                d.campos.append({nombre, rect.translated(dx * k, dy * k)});
            }
        } else {
            throw ErrorLinea(origen, numero, QStringLiteral("instrucción desconocida «%1».").arg(verbo));
        }
        if (!l.ok || l.Queda())
            throw ErrorLinea(origen, numero, QStringLiteral("argumentos incorrectos para «%1».").arg(verbo));
    }
    if (d.tamano.isEmpty())
        throw ErrorVelmoran(QStringLiteral("%1: falta la línea «pagina».").arg(origen));
    return d;
}
