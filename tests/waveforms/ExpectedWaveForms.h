// The names and lengths of the built-in waveforms as the plug-in promises them, kept apart
// from the generator so that the tests do not check the generator against itself.
#pragma once

#include <array>

namespace vornkv {

// One entry of the advertised catalogue: a waveform's display name and its length in 16-bit
// samples. The entries are typed out here, independently of the store, so that a change to either
// side shows up as a mismatch in WaveFormStoreTest rather than passing unnoticed.
struct TExpectedWaveForm {
  // Must equal, character for character, the store's name at the same index. Names contain spaces,
  // hyphens, digits and underscores and are used exactly as written, also as SCOPED_TRACE labels.
  // In the store's names text they are joined by CRLF, from "1 2 - 0" to "Tom04".
  const char* Name;
  // Sample count. The store's byte string for the entry must be exactly twice this. Entries before
  // index 214 that exceed 1604 samples, such as "Bell 03" at 3150 or "Electric gtr 05" at 6118,
  // are skipped as recordings by the seamless-cycle test.
  int Length;
};

// Position matters: entry i describes store index i, and the tests use fixed indices. Examples are
// 75–82 "LFO half sin", 83–84 "LFO half sqr", 85–88 "LFO half tri", 124 "LFO wah 13", 214
// "Agogo01" as the first one-shot and 238 "Ride03". The order is therefore not strictly
// alphabetical: "vorn_a" sits between "Spanish gtr 03" and "String 01", and the one-shots come
// after "Zanfona". The size 249 is compared with the store's name count. An initializer list
// shorter than the declared size would leave trailing entries with a null name and a length of 0.
inline constexpr std::array<TExpectedWaveForm, 249> kExpectedWaveForms{{
    {"1 2 - 0", 401}, {"2 3 5 7 8 - 9", 134}, {"2-oct saw", 802}, {"2-oct sqr", 200},
    {"3-oct saw", 200}, {"3-oct sin", 401}, {"3-oct tri", 401}, {"Accordion", 201},
    {"Acoustic gtr 01", 400}, {"Acoustic gtr 02", 802}, {"Bandurria", 50}, {"Banjo", 400},
    {"Baroque lute", 802}, {"Bass 01", 802}, {"Bass 02", 800}, {"Bass 03", 800}, {"Bass 04", 802},
    {"Bass 05", 802}, {"Bass 06", 800}, {"Bassoon_RS", 482}, {"Bell 01", 1297}, {"Bell 02", 1002},
    {"Bell 03", 3150}, {"Bell 04", 2940}, {"Cello 01", 200}, {"Cello 02", 201}, {"Cello_RS", 445},
    {"Chicken", 200}, {"Clarinet", 200}, {"Clavinet", 802}, {"Combi 01", 134}, {"Combi 02", 134},
    {"Combi 03", 134}, {"Combi 04", 134}, {"Combi 05", 268}, {"Cow", 400}, {"Door", 400},
    {"Dulzaina", 401}, {"Electric gtr 01", 400}, {"Electric gtr 02", 400},
    {"Electric gtr 03", 400}, {"Electric gtr 04", 400}, {"Electric gtr 05", 6118},
    {"Electric gtr 06", 3471}, {"Electric gtr 07", 4411}, {"Electric gtr 08", 3479},
    {"Electric piano 01", 400}, {"Electric piano 02", 401}, {"Electric piano 03", 200},
    {"English horn", 401}, {"Eq saw 01", 402}, {"Eq saw 02", 402}, {"Eq saw 03", 402},
    {"Euphonium", 400}, {"Fantasy 01", 401}, {"Fantasy 02", 401}, {"Fantasy 03", 401},
    {"Fantasy 04", 401}, {"Fantasy 05", 401}, {"Fantasy 06", 401}, {"Fantasy 07", 401},
    {"Flute", 100}, {"French horn", 400}, {"Galician bagpipes", 200}, {"Glass 01", 401},
    {"Glass 02", 401}, {"Harmonica 01", 200}, {"Harmonica 02", 200}, {"Harmonica 03", 200},
    {"Harp", 400}, {"Harpsichord 01", 802}, {"Harpsichord 02", 802}, {"Harpsichord 03", 401},
    {"Horn", 400}, {"Koto", 400}, {"LFO half sin 01", 401}, {"LFO half sin 02", 401},
    {"LFO half sin 03", 401}, {"LFO half sin 04", 401}, {"LFO half sin 05", 401},
    {"LFO half sin 06", 401}, {"LFO half sin 07", 401}, {"LFO half sin 08", 401},
    {"LFO half sqr 01", 401}, {"LFO half sqr 02", 401}, {"LFO half tri 01", 401},
    {"LFO half tri 02", 401}, {"LFO half tri 03", 401}, {"LFO half tri 04", 401},
    {"LFO saw 01", 401}, {"LFO saw 02", 401}, {"LFO saw 03", 401}, {"LFO saw 04", 401},
    {"LFO saw 05", 401}, {"LFO saw 06", 401}, {"LFO saw 07", 401}, {"LFO sin", 401},
    {"LFO speed saw 01", 802}, {"LFO speed saw 02", 802}, {"LFO speed saw 03", 802},
    {"LFO speed saw 04", 802}, {"LFO speed saw 05", 802}, {"LFO speed saw 06", 802},
    {"LFO speed sin 01", 802}, {"LFO speed sin 02", 802}, {"LFO speed sin 03", 802},
    {"LFO speed sqr 01", 802}, {"LFO speed sqr 02", 802}, {"LFO speed sqr 03", 802},
    {"LFO speed sqr 04", 802}, {"LFO sqr", 401}, {"LFO tri", 402}, {"LFO wah 01", 401},
    {"LFO wah 02", 401}, {"LFO wah 03", 401}, {"LFO wah 04", 401}, {"LFO wah 05", 401},
    {"LFO wah 06", 401}, {"LFO wah 07", 401}, {"LFO wah 08", 401}, {"LFO wah 09", 402},
    {"LFO wah 10", 401}, {"LFO wah 11", 401}, {"LFO wah 12", 401}, {"LFO wah 13", 401},
    {"LFO wah 14", 401}, {"Lo-fi_2 3 5 7 8 - 9", 50}, {"Lo-fi_2-oct saw", 50},
    {"Lo-fi_2-oct sqr", 50}, {"Lo-fi_3-oct saw", 100}, {"Lo-fi_Clavinet", 51},
    {"Lo-fi_Combi 01", 42}, {"Lo-fi_Combi 02", 38}, {"Lo-fi_Combi 03", 38},
    {"Lo-fi_Combi 04", 38}, {"Lo-fi_Combi 05", 51}, {"Lo-fi_Fantasy 01", 51},
    {"Lo-fi_Fantasy 02", 51}, {"Lo-fi_Fantasy 03", 26}, {"Lo-fi_Fantasy 04", 51},
    {"Lo-fi_Fantasy 05", 51}, {"Lo-fi_Fantasy 06", 26}, {"Lo-fi_Fantasy 07", 51},
    {"Lo-fi_Muted trumpet 01", 50}, {"Lo-fi_Octagon", 22}, {"Lo-fi_Piano", 25},
    {"Lo-fi_Pig 01", 50}, {"Lo-fi_Pig 02", 50}, {"Lo-fi_Saws 01", 50}, {"Lo-fi_Saws 02", 52},
    {"Lo-fi_Saws 03", 50}, {"Lo-fi_Saw-sqr mix", 25}, {"Lo-fi_tri", 50}, {"Mandolin", 201},
    {"Melodica", 200}, {"Metallophone", 200}, {"Muted trumpet 01", 200},
    {"Muted trumpet 02", 200}, {"Muted trumpet 03", 200}, {"Oboe", 200}, {"Octagon", 804},
    {"Organ 01", 200}, {"Organ 02", 200}, {"Organ 03", 200}, {"Organ 04", 200}, {"Organ 05", 200},
    {"Organ 06", 200}, {"Organ 07", 200}, {"Organ 08", 200}, {"Organ 09", 401}, {"Organ 10", 200},
    {"Oud", 400}, {"Piano", 400}, {"Pig 01", 800}, {"Pig 02", 800}, {"Pizzicato", 200},
    {"Plate 01", 802}, {"Plate 02", 401}, {"Saws 01", 802}, {"Saws 02", 401}, {"Saws 03", 402},
    {"Saw-sqr mix", 200}, {"Sax 01", 400}, {"Sax 02", 400}, {"Scottish bagpipes", 200},
    {"Spanish gtr 01", 802}, {"Spanish gtr 02", 802}, {"Spanish gtr 03", 802}, {"vorn_a", 371},
    {"String 01", 201}, {"String 02", 201}, {"String 03", 200}, {"Synth metallophone", 200},
    {"Tenora", 401}, {"Theorbo", 400}, {"Transverse flute", 200}, {"Tri 01", 400},
    {"Tri 02", 401}, {"Tri 03", 401}, {"Tri 04", 802}, {"Tri 05", 802}, {"Trombone", 400},
    {"Trumpet 01", 401}, {"Trumpet 02", 200}, {"Tuba", 401}, {"Viola", 400}, {"Viola_RS", 336},
    {"Violin 01", 200}, {"Violin 01_RS", 226}, {"Violin 02", 201}, {"Violin 02_RS", 201},
    {"Violin 03", 200}, {"Violin 03_RS", 225}, {"Zanfona", 401}, {"Agogo01", 3160},
    {"Agogo02", 2728}, {"Cabasa01", 4707}, {"Castanets", 3764}, {"CCmb01", 6548},
    {"CCmb02", 13219}, {"CCmb03", 8106}, {"CCmb04", 13227}, {"CCmb05", 15879}, {"Conga01", 2629},
    {"Conga02", 2383}, {"CowBl01", 3186}, {"CowBl02", 3252}, {"CowBl03", 3408}, {"OHh01", 15363},
    {"OHh02", 15876}, {"OrchHit01", 21856}, {"OrchHit02", 17266}, {"OrchHit03", 33584},
    {"OrchHit04", 27696}, {"OrchHit05", 30420}, {"OrchHit06", 21710}, {"Ride01", 11128},
    {"Ride02", 12881}, {"Ride03", 14543}, {"Ride04", 20577}, {"Ride05", 24583}, {"Ride06", 17761},
    {"Ride07", 17509}, {"Tabla", 3183}, {"Timpan01", 15706}, {"Tom01", 17459}, {"Tom02", 17575},
    {"Tom03", 17503}, {"Tom04", 17492},
}};

}  // namespace vornkv
