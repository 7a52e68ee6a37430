/*
 * Turns each TSaid result into the sentence the editor announces, in English when language is 1
 * and in Spanish for any other value. Oscillator numbers a and b appear as "Osc n", and Saved
 * appends the program name. Accented Spanish letters are written as UTF-8 byte escapes.
 */
#include "Announcements.h"

namespace vornkv {

std::string AnnouncementText(TSaid what, int language, int a, int b, const std::string& name) {
  const bool english = language == 1;
  const std::string oscA = "Osc " + std::to_string(a);
  const std::string oscB = "Osc " + std::to_string(b);
  switch (what) {
    case TSaid::CopyMarked: return english ? oscA + " marked for copy" : oscA + " marcado para copiar";
    case TSaid::Copied: return english ? oscA + " copied to " + oscB : oscA + " copiado a " + oscB;
    case TSaid::CopyCancelled: return english ? "Copy cancelled" : "Copia cancelada";
    case TSaid::OscOff: return english ? oscA + " off" : oscA + " apagado";
    case TSaid::OscOn: return english ? oscA + " on" : oscA + " encendido";
    case TSaid::OscAlone: return english ? oscA + " alone" : oscA + " solo";
    case TSaid::AllOscsOn: return english ? "All oscs on" : "Todos los osc encendidos";
    case TSaid::Saved: return (english ? "Saved " : "Guardado ") + name;
    case TSaid::NotAvailable: return english ? "Not available here" : "No disponible aqu\xC3\xAD";
    case TSaid::MergeMarked: return english ? "Program marked for merge" : "Programa marcado para mezclar";
    case TSaid::Merged: return english ? "Programs merged" : "Programas mezclados";
    case TSaid::Language: return english ? "English" : "Espa\xC3\xB1ol";
  }
  // Reached only when what holds no listed enumerator, such as an int cast into TSaid, and it then
  // yields an empty string.
  return {};
}

}  // namespace vornkv
