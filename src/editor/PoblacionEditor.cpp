// The editor's town button: the town picker, kept as a child of the editor so that a second
// showing keeps its province, and the accepted town copied into the form.
#include "TFPrincipal.h"
#include "TFpoblaciones.h"
#include "common/Comando.h"

void TFPrincipal::ElegirPoblacion()
{
    EjecutarComando([this] {
        auto *dialogo = findChild<TFpoblaciones *>(QStringLiteral("TFpoblaciones"), Qt::FindDirectChildrenOnly);
        if (!dialogo)
            dialogo = new TFpoblaciones(this); // owned by the editor
        if (dialogo->exec() == QDialog::Accepted)
            AplicarPoblacion(dialogo->Resultado());
    });
}

void TFPrincipal::AplicarPoblacion(const ResultadoPoblacion &resultado)
{
    m_modelo.EstablecerTexto(QStringLiteral("Epoblacion"), resultado.Municipio);
    m_modelo.EstablecerTexto(QStringLiteral("Eprovincia"), resultado.Provincia);
    m_reglas->Salida(QStringLiteral("Epoblacion"));
}
