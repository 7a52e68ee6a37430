// The 62 help pairs, held as Windows-1252 bytes (\xNN for the letters beyond ASCII) with
// CR LF line breaks. The Spanish texts keep their own wording, slips included, as users
// know them.
#include "HelpText.h"

#include "Windows1252.h"

namespace vornkv {
namespace {

// One help entry: the same help in both help languages. Both fields point at string literals, so
// the text lasts for the whole program and a caller of HelpText may keep the pointer. Each is a
// null-terminated run of Windows-1252 bytes with CR LF between lines, which is why HelpTextUtf8
// converts the text before it goes anywhere that expects UTF-8.
struct THelpTextPair {
  // Chosen by HelpText for every language value except 1. It therefore serves language 0 and also
  // any unknown language number.
  const char* Spanish;
  // Chosen by HelpText only when the language is exactly 1. Its line breaks are kept per string
  // and need not match the Spanish text line for line.
  const char* English;
};

// Indexed by help pair number, so an entry's position is its number. kOscilatorPairs and the kHelp
// constants used as pair numbers both refer to entries by position, so inserting, removing or
// moving an entry shifts every later number. The array is sized by kHelpPairCount: one entry too
// many fails to compile, while one too few would leave the trailing pairs zero-filled with null
// pointers. Literals are split, as in "\xF1" "ade", because a hex escape takes in every hex digit
// that follows it; unsplit, the a, d and e would be read as part of the escape.
const THelpTextPair kHelpPairs[kHelpPairCount] = {
    // "General" (F1 in List2 while List1 shows "General")
    {"Estos par\xE1metros afectan a todos los osciladores que se est\xE9n usando.\r\nLa mayor\xED" "a de ellos no necesita una explicaci\xF3n detallada.\r\n\"Merge PGMs\" encadena los par\xE1metros de dos programas cuando se pulsa Enter sobre cada uno de ellos.\r\nCon \"Level warning\" activado, se escuchar\xE1 un mensaje de error cuando el sonido de la salida supere el 90 por ciento del m\xE1ximo permitido.\r\nEl objetivo de este par\xE1metro es evitar pruebas de grabaci\xF3n innecesarias cuando se intenta establecer el nivel de salida de un programa.\r\nPor ejemplo: para un sonido de guitarra, el nivel m\xE1ximo deber\xED" "a alcanzarse cuando se pulsan simult\xE1neamente seis teclas.\r\n\"Merge PGMs\", \"Transpose\", \"Detune\" y \"Level warning\", no se almacenan como parte de los programas.",
     "These parameters affect all oscillators being used.\r\nMost of them do not need a detailed explanation.\r\n\"Merge PGMs\" chains the parameters of two programs when you press Enter on each of them.\r\nWith \"Level warning\" activated, an error message will be heard when the output sound exceeds 90 percent of the maximum allowed.\r\nThe purpose of this parameter is to avoid unnecessary recording tests when trying to set the output level of a program.\r\nFor example: for a guitar sound, the maximum level should be reached when six keys are pressed simultaneously.\r\n\"Merge PGMs\", \"Transpose\", \"Detune\" and \"Level warning\" are not stored as part of the programs."},
    // the oscillator commands (F1 in List1 on any section but "General")
    {"Para desactivar el oscilador seleccionado o volver a activarlo, pulse Shift + Enter.\r\nPara desactivar todos los osciladores excepto el seleccionado o volver a activarlos, pulse Control + Enter.\r\nPara copiar el contenido de un oscilador en otro, pulse Enter sobre el origen, localice el destino y pulse Enter sobre \xE9l.\r\nPara sobrescribir un programa, localice \"Save program\" y pulse Shift + Enter.",
     "To turn the selected oscillator off or back on, press Shift + Enter.\r\nTo turn off all oscillators except the selected one or turn them back on, press Control + Enter.\r\nTo copy the contents of one oscillator to another, press Enter on the source, locate the destination and press Enter on it.\r\nTo overwrite a program, locate \"Save program\" and press Shift + Enter."},
    // oscillator parameter 0 "Waveform"
    {"Puede elegir una forma de onda.\r\nAlgunas se generan en tiempo real. Otras son muestras.\r\nSe puede usar muestras externas.\r\nTambi\xE9n se puede producir formas de onda sumando arm\xF3nicos.",
     "You can choose a waveform.\r\nSome are generated in real time. Others are samples.\r\nExternal samples can be used.\r\nWaveforms can also be produced by summing harmonics."},
    // oscillator parameter 1 "Attack"
    {"Es el tiempo que invertir\xE1 el nivel del oscilador seleccionado hasta alcanzar el valor m\xE1ximo o pasar al segundo tiempo de ataque.",
     "This is the time it will take for the selected oscillator level to reach its maximum value or enter the second \"Attack Time\"."},
    // oscillator parameter 84 "Attack2"
    {"Es el tiempo que invertir\xE1 el nivel del oscilador seleccionado hasta alcanzar el valor m\xE1ximo.",
     "This is the time it will take for the selected oscillator level to reach its maximum value."},
    // oscillator parameter 2 "Decay"
    {"Es el tiempo que invertir\xE1 el nivel del oscilador seleccionado para disminuir hasta 0 o el punto de ruptura.",
     "This is the time it takes for the selected oscillator's level to decrease to 0 or the break point."},
    // oscillator parameter 3 "Break point"
    {"Es el punto en que se interrumpe la ca\xED" "da del sonido del oscilador seleccionado.",
     "This is the point at which the selected oscillator's sound stops falling."},
    // oscillator parameter 4 "Sustain attack"
    {"Es el tiempo que invertir\xE1 el nivel del oscilador seleccionado, aumentando o disminuyendo, para alcanzar el nivel de sostenimiento.",
     "This is the time it takes for the selected oscillator's level to increase or decrease to reach the sustain level."},
    // oscillator parameter 5 "Sustain"
    {"Es el punto en que el nivel no cambiar\xE1 hasta que la envolvente alcance el paso siguiente.",
     "This is the point at which the level will not change until the envelope reaches the next step."},
    // oscillator parameter 6 "Release"
    {"Es el tiempo que invertir\xE1 el nivel del oscilador seleccionado hasta alcanzar 0.\r\nSi el valor es m\xFAtiplo de 4, en lugar de disminuir, el nivel aumentar\xE1 hasta alcanzar un punto preestablecido.",
     "This is the time it takes for the selected oscillator level to reach 0.\r\nIf the value is a multiple of 4, instead of decreasing, the level will increase until it reaches a preset point."},
    // oscillator parameter 7 "Level"
    {"Es el nivel con que sonar\xE1 el oscilador seleccionado.",
     "This is the level at which the selected oscillator will sound."},
    // oscillator parameter 8 "Interval"
    {"Entre 1 y 25, afina el oscilador por semitonos.\r\nEntre 26 y 50, el oscilador se afina como si fuese un arm\xF3nico.\r\nLos n\xFAmeros negativos funcionan de forma inversa.",
     "Between 1 and 25, the oscillator is tuned in semitones.\r\nBetween 26 and 50, the oscillator is tuned as if it were a harmonic.\r\nNegative numbers work in reverse."},
    // oscillator parameter 9 "Detune"
    {"Los n\xFAmeros distintos de 0, corresponden a cent\xE9simas de semitono.",
     "Numbers other than 0 correspond to hundredths of a semitone."},
    // oscillator parameter 10 "Delay"
    {"Los primeros 99 valores corresponden a segundos o fracciones de segundo.\r\nEl 100, retrasa el oscilador ligeramente, de forma aleatoria.\r\nLos 99 siguientes, corresponden al porcentaje de muestra que se omite para empezar a sonar.\r\nFuncionan con muestras y suma de arm\xF3nicos. No tienen efecto sobre las ondas internas.",
     "The first 99 values correspond to seconds or fractions of a second.\r\n100 delays the oscillator slightly, randomly.\r\nThe next 99 values correspond to the percentage of the sample that is omitted before the sound begins.\r\nThese settings work with samples and harmonic summation. They have no effect on the internal waveforms."},
    // oscillator parameters 11 "Shift start", 12 "Shift end", 13 "Shift speed"
    {"Determina el porcentaje m\xE1s bajo y m\xE1s alto as\xED como la velocidad a la que se producir\xE1n en el timbre del oscilador cambios m\xE1s o menos parecidos al efecto pulso en la onda cuadrada.",
     "Determines the lowest and highest percentages, as well as the speed at which changes similar to the pulse effect in a square wave will occur in the oscillator's timbre."},
    // oscillator parameters 14 "AM1", 15 "AM2", 16 "Fixed AM1", 17 "Fixed AM2"
    {"Con valores positivos, produce modulaci\xF3n de frecuencia. Con negativos, modulaci\xF3n de amplitud.\r\nEl primer modulador act\xFA" "a sobre el oscilador. El segundo, modula al primero.\r\nSe puede elegir modulaci\xF3n normal o fija (la mis a afinaci\xF3n para todas las notas).",
     "Positive values produce frequency modulation. Negative values produce amplitude modulation.\r\nThe first modulator acts on the oscillator. The second modulates the first. You can choose normal or fixed modulation (the same tuning for all notes)."},
    // oscillator parameter 18 "Velocity sense"
    {"Afecta a la diferencia entre la intensidad m\xEDnima y m\xE1xima del sonido del oscilador.\r\nValores entre 1 y 5, modo normal. Entre 7 y 11, inverso.",
     "Affects the difference between the minimum and maximum intensity of the oscillator's sound.\r\nValues between 1 and 5 are normal mode. Between 7 and 11, inverse mode."},
    // oscillator parameters 19 "Attack sense", 20 "Decay sense", 21 "Sustain atk sense"
    {"Depende de la velocidad de pulsaci\xF3n y afecta al tiempo de ataque, ca\xED" "da y ataque de sostenimiento.\r\nLos valores entre 26 y 50 funcionan de forma inversa a los primeros 25.",
     "Depends on the velocity sensitivity and affects the attack, decay, and sustain attack times. Values between 26 and 50 function inversely to the first 25."},
    // oscillator parameter 22 "Phase-inverted"
    {"Invierte la fase del oscilador o la de alguno de sus ciclos.",
     "Inverts the phase of the oscillator or one of its cycles."},
    // oscillator parameters 23 "HPF", 24 "HPF Attack", 25 "HPF Decay", 26 "HPF Sustain", 27 "HPF Release"
    {"Estos par\xE1metros act\xFA" "an sobre una envolvente simple que afecta a las frecuencias graves.\r\nSi el valor de ataque es m\xFAltiplo de 4, se omite la ca\xED" "da, pasando directamente al punto de sostenimiento.",
     "These parameters affect a simple envelope that impacts low frequencies.\r\nIf the attack value is a multiple of 4, the decay is omitted, going directly to the sustain point."},
    // oscillator parameters 28 "HPF Atk sense", 29 "HPF Dcy sense", 30 "HPF Sstn sense", 31 "HPF Rls sense"
    {"Act\xFA" "a sobre las frecuencias graves. Depende de la velocidad de pulsaci\xF3n y afecta al tiempo de ataque, ca\xED" "da, ataque de sostenimiento y liberaci\xF3n del sonido.\r\nLos valores entre 26 y 50 funcionan de forma inversa a los primeros 25.",
     "Affects low frequencies. It depends on the velocity sensitivity and affects the attack, decay, sustain attack and release times.\r\nValues between 26 and 50 function inversely to the first 25."},
    // oscillator parameters 32 "VCA depth", 33 "VCA waveform", 34 "VCA speed"
    {"Permite elegir la profundidad, forma de onda y velocidad para un oscilador de baja frecuencia que controlar\xE1 la amplitud del oscilador seleccionado.",
     "Allows you to choose the depth, waveform, and speed for a low-frequency oscillator that will control the amplitude of the selected oscillator."},
    // oscillator parameters 35 "Vibrato depth", 36 "Vibrato waveform", 37 "Vibrato speed"
    {"Permite elegir la profundidad, forma de onda y velocidad para un oscilador de baja frecuencia que controlar\xE1 la frecuencia del oscilador seleccionado.",
     "Allows you to choose the depth, waveform, and speed for a low-frequency oscillator, which will control the frequency of the selected oscillator."},
    // oscillator parameter 38 "LFO delay"
    {"Determina cu\xE1nto tiempo pasar\xE1 hasta que los osciladores de baja frecuencia activos empiecen a actuar.",
     "Determines how long it will take for the active low-frequency oscillators to start playing."},
    // oscillator parameter 39 "Portamento"
    {"Es el tiempo que pasar\xE1 hasta que la frecuencia de una nota alcance gradualmente la de la siguiente.",
     "This is the time it will take for the frequency of one note to gradually reach that of the next."},
    // oscillator parameter 40 "Noisy"
    {"Intentar\xE1 producir ruido basado en la forma de onda seleccionada.\r\nGeneralmente, es necesario usar dos osciladores con este par\xE1metro.",
     "Will attempt to produce noise based on the selected waveform.\r\nGenerally, two oscillators are required with this parameter."},
    // oscillator parameters 41 "Shift to", 42 "AM1 to"
    {"Permite que los par\xE1metros \"Shift\" y \"AM1\" afecten a toda la envolvente de amplitud o \xFAnicamente a uno de sus pasos.",
     "Allows the \"Shift\" and \"AM1\" parameters to affect the entire amplitude envelope or only one of its steps."},
    // oscillator parameters 43 "LPF attack", 44 "LPF decay", 45 "LPF break point", 46 "LPF sustain atk", 47 "LPF sustain", 48 "LPF release"
    {"Funciona igual que la envolvente de amplitud (par\xE1metros entre 1 y 6), pero afecta \xFAnicamente a las frecuencias que el \"LPF\" permite que se escuchen.",
     "Works the same as the amplitude envelope (parameters 1 through 6), but only affects the frequencies that the \"LPF\" allows to be heard."},
    // oscillator parameter 49 "LPF velocity sense"
    {"Afecta a la diferencia entre la cantidad m\xEDnima y m\xE1xima de frecuencias agudas.\r\nValores entre 1 y 5, modo normal. Entre 7 y 11, inverso.",
     "Affects the difference between the minimum and maximum amount of high frequencies.\r\nValues between 1 and 5, normal mode. Between 7 and 11, inverse mode."},
    // oscillator parameters 50 "LPF atk sense", 51 "LPF dcy sense", 52 "LPF sstn atk sense", 53 "LPF rls sense"
    {"Act\xFA" "a sobre las frecuencias agudas. Depende de la velocidad de pulsaci\xF3n y afecta al tiempo de ataque, ca\xED" "da, ataque de sostenimiento y liberaci\xF3n del sonido.\r\nLos valores entre 26 y 50 funcionan de forma inversa a los primeros 25.",
     "Affects high frequencies. It depends on the velocity sensitivity and affects the attack, decay, sustain attack and release times.\r\nValues between 26 and 50 function inversely to the first 25."},
    // oscillator parameter 54 "LPF Cutoff"
    {"Permite escuchar \xFAnicamente frecuencias situadas por debajo del punto de corte.\r\nEs posible invertir su funcionamiento.",
     "Allows you to hear only frequencies below the cutoff point.\r\nIts function can be reversed."},
    // oscillator parameter 55 "LPF Resonance"
    {"Destaca m\xE1s o menos la frecuencia de corte del filtro.",
     "Emphasizes the filter's cutoff frequency to a greater or lesser degree."},
    // oscillator parameters 56 "Apply AM1", 57 "Apply AM2"
    {"Estos par\xE1metros determinan qu\xE9 parte del sonido se ver\xE1 afectada por los moduladores \"AM1\" y \"AM2\".",
     "These parameters determine which part of the sound will be affected by the \"AM1\" and \"AM2\" modulators."},
    // oscillator parameter 58 "Drive"
    {"En muchos tipos de muestras a\xF1" "ade frecuencias agudas. Suele funcionar como un tipo particular de distorsi\xF3n.",
     "Adds high frequencies to many types of samples. It usually functions as a particular type of distortion."},
    // oscillator parameters 59 "LPF waveform", 60 "LPF speed"
    {"Estos par\xE1metros controlan la forma de onda y velocidad para el oscilador de baja frecuencia que act\xFA" "a sobre el filtro de frecuencias agudas.",
     "These parameters control the waveform and speed of the low-frequency oscillator that acts on the high-frequency filter."},
    // oscillator parameter 61 "Real sound"
    {"Intenta imitar el sonido muestreado para cada nota.",
     "Attempts to emulate the sampled sound for each note."},
    // oscillator parameter 62 "LPF kbd track"
    {"Ajusta la cantidad de frecuencias agudas al n\xFAmero de tecla MIDI, utilizando varias escalas de valores.\r\nEs posible, por ejemplo, usar \"Ruido\" afinado exactamente por semitonos.",
     "Adjusts the amount of treble frequencies to the MIDI key number, using various value scales.\r\nIt is possible, for example, to use \"Noise\" tuned exactly by semitones."},
    // oscillator parameters 63 "Pitch AD depth", 64 "Pitch AD waveform", 65 "Pitch AD speed", 66 "Pitch AD sense"
    {"Permite elegir la profundidad, forma de onda y velocidad para un oscilador de baja frecuencia que controlar\xE1 la frecuencia del oscilador seleccionado simulando una envolvente de frecuencia con ataque y ca\xED" "da.\r\nLa profundidad podr\xE1 ser sensible a la velocidad de pulsaci\xF3n.",
     "Allows you to choose the depth, waveform and speed for a low frequency oscillator that will control the frequency of the selected oscillator simulating a frequency envelope with attack and decay.\r\nThe depth may be sensitive to the velocity sensitivity."},
    // oscillator parameters 67 "AM1 level", 68 "AM2 level"
    {"Estos par\xE1metros controlan el nivel de los moduladores \"AM1\" y \"AM2\".",
     "These parameters control the level of the \"AM1\" and \"AM2\" modulators."},
    // oscillator parameter 69 "LFO attack"
    {"Establece el tiempo que pasar\xE1 hasta que los osciladores de baja frecuencia alcancen la profundidad que se haya seleccionado.",
     "Sets the time until the low frequency oscillators reach the selected depth."},
    // oscillator parameter 70 "LPF center key"
    {"Establece el n\xFAmero de tecla en que el seguimiento del \"LPF\" no tendr\xE1 ning\xFAn efecto.",
     "Sets the key number on which \"LPF\" tracking will have no effect."},
    // oscillator parameter 71 "Velocity bounds"
    {"Este par\xE1metro define la velocidad de pulsaci\xF3n m\xEDnima y m\xE1xima con que se activar\xE1 el oscilador seleccionado.",
     "This parameter defines the minimum and maximum pulsation speed with which the selected oscillator will be activated."},
    // oscillator parameter 72 "Loop start"
    {"Para muestras con ataque de sonido real, define el punto en que comenzar\xE1 el bucle que tendr\xE1 como final el final de la muestra.",
     "For samples with real sound attack, defines the point at which the loop will begin and end at the end of the sample."},
    // oscillator parameter 73 "Lo-fi start"
    {"Algunas muestras usan dos sonidos: uno para frecuencias graves y medias y otro (de baja calidad) para frecuencias agudas.\r\nEste par\xE1metro define el punto de divisi\xF3n entre ambas muestras.",
     "Some samples use two sounds: one for low and mid frequencies and another (low quality) for high frequencies.\r\nThis parameter defines the division point between both samples."},
    // oscillator parameters 74 "Q waveform", 75 "Q speed"
    {"Permite elegir la forma de onda y velocidad para un oscilador de baja frecuencia que controlar\xE1 la resonancia del oscilador seleccionado.",
     "Allows you to choose the waveform and speed for a low frequency oscillator that will control the resonance of the selected oscillator."},
    // oscillator parameter 76 "Invert Cutoff"
    {"Este par\xE1metro puede invertir el funcionamiento del \"LPF\", anulando frecuencias graves en lugar de agudas.",
     "This parameter can reverse the operation of the \"LPF\", canceling low frequencies instead of high frequencies."},
    // oscillator parameter 77 "Smooth Cutoff"
    {"Es otro \"LPF\" con resonancia.\r\nResulta muy \xFAtil cuando el primero est\xE1 invertido.",
     "It is another \"LPF\" with resonance.\r\nIt is very useful when the first one is inverted."},
    // oscillator parameter 78 "AM track off"
    {"Este par\xE1metro define si los moduladores mantendr\xE1n o no su frecuencia en relaci\xF3n a la frecuencia principal.",
     "This parameter defines whether or not the modulators will maintain their frequency in relation to the main frequency."},
    // oscillator parameter 79 "AM mod type"
    {"Se puede elegir onda sinusoidal o cuadrada para los moduladores.",
     "You can choose sine or square wave for the modulators."},
    // oscillator parameter 80 "Force cycle"
    {"Este par\xE1metro produce sonidos poco predecibles, reproduciendo en bucle dos ciclos de los que el primero tendr\xE1 su fase m\xE1s o menos alterada.",
     "This parameter produces unpredictable sounds, reproducing in a loop two cycles of which the first will have its phase more or less altered."},
    // oscillator parameter 81 "Force cycle fixed"
    {"Permite usar una muestra fija como primera de las dos utilizadas en \"Force cycle\".",
     "It allows you to use a fixed sample as the first of the two used in \"Force cycle.\""},
    // oscillator parameter 82 "Reverse sample"
    {"Permite invertir la muestra o el segundo de cada dos bucles.",
     "It allows you to reverse the sample or the second of every two loops."},
    // oscillator parameter 83 "Sample loop wave"
    {"Es la onda que se repetir\xE1 en bucle despu\xE9s de haberse reproducido la muestra completa.",
     "This is the waveform that will be repeated in a loop after the complete sample has played."},
    // oscillator parameter 85 "LPF Attack2"
    {"Es el tiempo que invertir\xE1 el LPF del oscilador seleccionado hasta alcanzar el valor m\xE1ximo.",
     "This is the time it will take for the selected oscillator LPF to reach its maximum value."},
    // oscillator parameter 86 "ADSR kbd track"
    {"Con valor distinto de 0, este par\xE1metro hace que las envolventes de amplitud y LPF se ejecuten con velocidad diferente dependiendo de la tecla pulsada.",
     "With a non-zero value, this parameter causes the amplitude and LPF envelopes to operate at different speeds depending on the key pressed."},
    // oscillator parameter 87 "Split"
    {"",
     ""},
    // harmonic slots, a slot item
    {"Los valores para cada arm\xF3nico son \"activado\", \"activado con fase invertida\" y \"desactivado\".\r\nEl arm\xF3nico 1 nunca sonar\xE1 con fase invertida.\r\nPulse \"Espacio\" para cambiar el valor.",
     "The values for each harmonic are \"on\", \"on with inverted phase\" and \"off\".\r\nHarmonic 1 will never sound with inverted phase.\r\nPress \"Space\" to change the value."},
    // harmonic slots, the "Last = " item
    {"Indica cu\xE1l ser\xE1 el arm\xF3nico m\xE1s alto.\r\nPor ejemplo: si el valor es 4 y se han activado 1 y 2, se escuchar\xE1n 1, 2, 5, 6, 9, 10, 13, 14...\r\nPara que suenen \xFAnicamente los arm\xF3nicos activados, el valor de este par\xE1metro deber\xE1 ser 0.\r\nPulse \"Espacio\" para cambiar el valor.",
     "Indicates which will be the highest harmonic.\r\nFor example: if the value is 4 and harmonics 1 and 2 are \"on\", harmonics 1, 2, 5, 6, 9, 10, 13, 14... will be heard.\r\nTo hear only the on-screen harmonics, the value of this parameter should be 0.\r\nPress \"Space\" to change the value."},
    // harmonic formula, items 0 and 1 (X)
    {"\"X\" indica cu\xE1ntos arm\xF3nicos suenan. Por ejemplo: \"X = 2\", significa que suenan los arm\xF3nicos 1 y 2.\r\nEl n\xFAmero de arm\xF3nicos que suenan se puede incrementar sumando o multiplicando.\r\n\"X + 2\", indica sumar 2. \"X * 2\", significa multiplicar por 2.\r\nPulse \"Espacio\" para cambiar el valor.",
     "\"X\" indicates how many harmonics are playing. For example: \"X = 2\" means that harmonics 1 and 2 are playing.\r\nThe number of harmonics playing can be increased by adding or multiplying.\r\n\"X + 2\" indicates adding 2. \"X * 2\" means multiplying by 2.\r\nPress \"Space\" to change the value."},
    // harmonic formula, items 2 and 3 (Y)
    {"\"Y\" indica cu\xE1ntos arm\xF3nicos no suenan. Por ejemplo: \"Y = 2\", significa que si suenan 1 y 2, no suenan 3 y 4.\r\nEl n\xFAmero de arm\xF3nicos que no suenan se puede incrementar sumando o multiplicando.\r\n\"Y + 2\", indica sumar 2. \"Y * 2\", significa multiplicar por 2.\r\nPulse \"Espacio\" para cambiar el valor.",
     "\"Y\" indicates how many harmonics are silent. For example: \"Y = 2\" means that if harmonics 1 and 2 are \"on\", harmonics 3 and 4 are silent.\r\nThe number of silent harmonics can be increased by adding or multiplying.\r\n\"Y + 2\" indicates adding 2. \"Y * 2\" means multiplying by 2.\r\nPress \"Space\" to change the value."},
    // harmonic formula, items 4 and 5 (the operators)
    {"Alterna entre sumar y multiplicar.\r\nPulse \"Espacio\" para cambiar el valor.",
     "Toggles between adding and multiplying.\r\nPress \"Space\" to change the value."},
    // harmonic formula, item 6 (first harmonic)
    {"Define cu\xE1l es el primer arm\xF3nico que suena.\r\nPulse \"Espacio\" para cambiar el valor.",
     "Defines the first harmonic to sound.\r\nPress \"Space\" to change the value."},
};

// Offsets 0..87 of an oscillator's parameters, by the pair their F1 shows.
constexpr signed char kOscilatorPairs[88] = {
    2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 14, 14, 15, 15, 15, 15, 16, 17, 17, 17, 18, 19, 19, 19, 19, 19, 20, 20, 20, 20, 21, 21, 21, 22, 22, 22, 23, 24, 25, 26, 26, 27, 27, 27, 27, 27, 27, 28, 29, 29, 29, 29, 30, 31, 32, 32, 33, 34, 34, 35, 36, 37, 37, 37, 37, 38, 38, 39, 40, 41, 42, 43, 44, 44, 45, 46, 47, 48, 49, 50, 51, 52, 4, 53, 54, 55};

}  // namespace

// Maps an oscillator parameter offset j to its help pair by table lookup, and offsets outside
// 0..87 give -1. Several offsets share one pair: j = 12 reads kOscilatorPairs[12] = 14, the same
// pair as offsets 11 and 13. The table does not follow pair order. Offset 84 maps to pair 4,
// stored next to the Attack pair, while offsets 85 to 87 map to 53, 54 and 55. Pairs 0 and 1 never
// appear in the table, so this lookup never yields them.
int OscilatorHelpPair(int j) { return j >= 0 && j < 88 ? kOscilatorPairs[j] : -1; }

// Picks the help pair for an item of the harmonic slot list, where items 0 to 6 are the seven
// harmonic slots and item 7 is the "Last = n" item that follows them.
int HarmonicSlotsHelpPair(int item) {
  // All seven slots share one text, since each slot cycles through the same three values with
  // Space; the slot's harmonic number does not change its help.
  if (item >= 0 && item < 7) return kHelpHarmonicSlot;
  // Any index other than 7, including -1 for no selection and anything above the "Last" item,
  // returns -1, which HelpText turns into an empty text.
  return item == 7 ? kHelpHarmonicLast : -1;
}

// Picks the help pair for an item of the harmonic formula list. Its items run X value, X step, Y
// value, Y step, X operator, Y operator, First, and the two items of one quantity share that
// quantity's help.
int HarmonicFormulaHelpPair(int item) {
  // Indexes outside the seven formula items, including -1 for no selection, have no help and
  // return -1.
  if (item < 0 || item > 6) return -1;
  // The First item is matched on its own rather than through the halving below, so its pair number
  // does not have to follow the operators' pair.
  if (item == 6) return kHelpFormulaFirst;
  // Integer halving folds each pair of items onto one text. Items 0 and 1 give kHelpFormulaX (X),
  // items 2 and 3 give kHelpFormulaX + 1 (Y), and items 4 and 5 give kHelpFormulaX + 2 (the
  // operators). For example, item 3, the Y step, gives 3 / 2 = 1, so kHelpFormulaX + 1. This
  // relies on the Y pair and the operator pair being the two entries right after the X pair in
  // kHelpPairs, as the table orders them. Reordering those entries would show the wrong help for
  // these items.
  return kHelpFormulaX + item / 2;  // X, Y, then the two operators
}

// Returns a pair's help text in a help language as a pointer into the static table, so the caller
// frees nothing and the pointer stays valid. The bytes are Windows-1252 with CR LF line breaks,
// not UTF-8.
const char* HelpText(int pair, int language) {
  // Out-of-range pairs give an empty literal instead of indexing outside kHelpPairs. This covers
  // the -1 that the lookup functions return and also kHelpPairCount itself, so a lookup result can
  // be passed straight in without checking it.
  if (pair < 0 || pair >= kHelpPairCount) return "";
  // Language 1 picks English and every other value picks Spanish, which keeps the 0 Spanish, 1
  // English rule used for the help language.
  return language == 1 ? kHelpPairs[pair].English : kHelpPairs[pair].Spanish;
}

// Gives the same text as UTF-8, converting HelpText's Windows-1252 bytes with Windows1252ToUtf8.
// It returns a new std::string by value on each call and follows the same pair and language rules,
// so an out-of-range pair converts the empty literal. TEditorView::Announce takes UTF-8, so help
// text bound for it goes through this function rather than HelpText.
std::string HelpTextUtf8(int pair, int language) { return Windows1252ToUtf8(HelpText(pair, language)); }

}  // namespace vornkv
