// The page pictures the data tool draws: sizes, both kinds, the inset, and every edit box of
// the layout lying on a box drawn in the picture (after the services moves for services).
#include "ApoyoPruebas.h"
#include "common/ArchivoAtomico.h"
#include "common/TCrypto.h"
#include "formulario/CatalogoCampos.h"
#include "formulario/DisposicionPagina.h"
#include "formulario/DisposicionServicios.h"
#include "formulario/Paginas.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QImage Imagen(const QString &ruta)
{
    QImage imagen;
    imagen.loadFromData(TCrypto().Descifrar(LeerTodo(ruta)), "PNG");
    return imagen;
}

// A data folder with the shipped layouts and a manifest that only draws the pages.
void PrepararDatos(const QString &datos)
{
    QDir().mkpath(datos + "/paginas");
    for (const int n : kOrdenImagenes) {
        const QString nombre = QStringLiteral("/paginas/%1.txt").arg(n);
        QVERIFY(EscribirTodo(datos + nombre, LeerTodo(CarpetaFuentes() + "/data" + nombre)));
    }
    QVERIFY(EscribirTodo(datos + "/instalacion.txt", "paginas paginas PNGS paginas\n"));
}

} // namespace

class PruebaImagenes : public QObject {
    Q_OBJECT
private slots:
    void tamanos_data()
    {
        QTest::addColumn<QString>("fichero");
        QTest::addColumn<QSize>("tamano");
        for (const char *tipo : {"Obras", "Servicios"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1 1").arg(tipo)))
                << QStringLiteral("PNGS/%1/1.bd").arg(tipo) << QSize(802, 1134);
            QTest::newRow(qPrintable(QStringLiteral("%1 22").arg(tipo)))
                << QStringLiteral("PNGS/%1/22.bd").arg(tipo) << QSize(802, 1134);
            QTest::newRow(qPrintable(QStringLiteral("%1 16").arg(tipo)))
                << QStringLiteral("PNGS/%1/16.bd").arg(tipo) << QSize(1580, 802);
            QTest::newRow(qPrintable(QStringLiteral("%1 inserto").arg(tipo)))
                << QStringLiteral("PNGS/%1/5_1.bd").arg(tipo) << QSize(592, 141);
        }
    }
    void tamanos()
    {
        QFETCH(QString, fichero);
        QFETCH(QSize, tamano);
        QCOMPARE(Imagen(InstalacionCompilada() + "/" + fichero).size(), tamano);
    }

    // The kinds differ where their layouts differ and agree where they do not.
    void tiposDistintos()
    {
        const QString base = InstalacionCompilada() + "/PNGS/";
        QVERIFY(Imagen(base + "Obras/12.bd") != Imagen(base + "Servicios/12.bd"));
        QVERIFY(Imagen(base + "Obras/22.bd") != Imagen(base + "Servicios/22.bd"));
        QCOMPARE(QFileInfo(InstalacionCompilada() + "/paginas/12.txt").size(),
                 QFileInfo(CarpetaFuentes() + "/data/paginas/12.txt").size());
    }

    // Every edit box, memo and list sits on the grey box the picture draws for it.
    void controlesSobreSusCajas_data()
    {
        QTest::addColumn<int>("imagen");
        QTest::addColumn<QString>("tipo");
        for (const int n : kOrdenImagenes)
            for (const char *t : {"O", "S"})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(n).arg(t))) << n << QString::fromLatin1(t);
    }
    void controlesSobreSusCajas()
    {
        QFETCH(int, imagen);
        QFETCH(QString, tipo);
        const QString ruta = InstalacionCompilada() + QStringLiteral("/paginas/%1.txt").arg(imagen);
        DisposicionPagina d = LeerDisposicion(LeerTodo(ruta), tipo, ruta);
        if (tipo == "S")
            AplicarServicios(d);
        const QImage dibujo
            = Imagen(InstalacionCompilada() + "/" + CarpetaImagenes(tipo) + QStringLiteral("%1.bd").arg(imagen));
        for (const ColocacionCampo &c : d.campos) {
            const TipoCampo t = BuscarDefinicion(c.nombre)->tipo;
            if (t != TipoCampo::Edicion && t != TipoCampo::Memo && t != TipoCampo::Lista)
                continue;
            for (const QPoint p :
                 {c.rect.center(), c.rect.topLeft() + QPoint(2, 2), c.rect.bottomRight() - QPoint(2, 2)})
                QVERIFY2(qGray(dibujo.pixel(p)) == 236, qPrintable(c.nombre));
            // Just outside the box the page is no box colour.
            QVERIFY2(qGray(dibujo.pixel(c.rect.topLeft() - QPoint(1, 1))) != 236, qPrintable(c.nombre));
        }
    }

    // A layout that names a control the form does not have fails the build and names its line;
    // the previous installation stays.
    void disposicionErronea()
    {
        QTemporaryDir dir;
        const QString datos = dir.filePath("datos"), salida = dir.filePath("share");
        PrepararDatos(datos);
        QByteArray err;
        QCOMPARE(Ejecutar(Programa("velmoran-datos"), {"construir", datos, salida}, nullptr, &err), 0);
        QVERIFY(QFileInfo::exists(salida + "/PNGS/Servicios/19.bd"));
        QVERIFY(EscribirTodo(datos + "/paginas/19.txt",
                             LeerTodo(datos + "/paginas/19.txt") + "campo Enoexiste 1 1 10 10\n"));
        QCOMPARE(Ejecutar(Programa("velmoran-datos"), {"construir", datos, salida}, nullptr, &err), 1);
        QVERIFY2(err.contains("19.txt") && err.contains("Enoexiste"), err.constData());
        QVERIFY(QFileInfo::exists(salida + "/PNGS/Servicios/19.bd"));
    }
};

QTEST_GUILESS_MAIN(PruebaImagenes)
#include "test_imagenes.moc"
