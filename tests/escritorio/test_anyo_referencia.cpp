// The reference-year arrows on a real desktop (window manager, real activation): a click takes
// the focus to the year box, so the field being typed into is left, and its exit rule has run,
// before its year column moves.
#include "../editor/EditorPrueba.h"
#include "EsperaEscritorio.h"

#include <QApplication>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

class PruebaAnyoReferencia : public QObject {
    Q_OBJECT
    std::unique_ptr<RaizPrueba> m_raiz;
    UsuarioGuion m_usuario;

private slots:
    void initTestCase() { m_raiz = std::make_unique<RaizPrueba>(); }

    void flechasTomanElFocoAntesDeMoverElAnyo()
    {
        auto e = EditorAbierto("O", &m_usuario);
        e->resize(1000, 700);
        e->show();
        e->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(e.get(), kEsperaEscritorio));
        e->PageControl1()->setCurrentIndex(11);
        FormModel &m = e->Modelo();
        auto *campo = qobject_cast<QLineEdit *>(e->Control("Ecapsus1"));
        campo->setFocus();
        QTRY_VERIFY_WITH_TIMEOUT(campo->hasFocus(), kEsperaEscritorio);
        QTest::keyClicks(campo, "1000,4");
        const QString anyo = m.Texto("E3aano1");
        auto *arriba = e->Control("UpDown1")->findChild<QToolButton *>(QStringLiteral("arriba"));
        auto *abajo = e->Control("UpDown1")->findChild<QToolButton *>(QStringLiteral("abajo"));
        QTest::mouseClick(abajo, Qt::LeftButton);
        QVERIFY(m.Texto("E3aano1") != anyo);
        QTest::mouseClick(arriba, Qt::LeftButton);
        QCOMPARE(m.Texto("E3aano1"), anyo);
        // The year came back with the amount its exit rule checked, and the year box holds the focus.
        QCOMPARE(m.Texto("Ecapsus1"), QStringLiteral("1000"));
        QTRY_VERIFY_WITH_TIMEOUT(e->Control("PBEdit1")->hasFocus(), kEsperaEscritorio);
    }
};

QTEST_MAIN(PruebaAnyoReferencia)
#include "test_anyo_referencia.moc"
