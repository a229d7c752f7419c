#include "ServiciosPrograma.h"

#include "Configurar.h"
#include "TFNuevaSolicitud.h"
#include "TFpanel.h"

ServiciosMenu ServiciosMenuPrograma()
{
    ServiciosMenu servicios;
    servicios.abrirPanel = AbrirPanelControl; // also on the first activation of the main window
    servicios.nuevaSolicitud = NuevaSolicitudConDialogo;
    servicios.configurar = AbrirConfiguracion;
    return servicios;
}
