/*
 * Builds the twelve factory kits from constant tables, each kit as a list of parameter ID and
 * plain value pairs. Per-drum values come from sharedDrumValues. An empty cell there (perKit)
 * sends the lookup to the perKitDrumValues row whose ID matches the parameter ID. The model comes
 * from modelNames, matched by name, and master values come from masterValues by kit column.
 * buildKit gives every kit the same layout: 17 pairs per drum in drum order, then the 19 master
 * pairs. getFactoryKits builds the list on its first call and returns the same vector afterwards.
 */
#include "kits/FactoryKits.h"

#include "processor/DrumVocabulary.h"

#include <iterator>
#include <optional>

namespace
{
// Column count of every PerKitRow and row count of kitHeaders and modelNames. Kit numbers run from
// 0 to 11 and index those columns and rows directly.
constexpr int numFactoryKits = 12;
constexpr float lp = 0.0f;   // filter type choice indices
constexpr float bp = 2.0f;
// Being an empty optional, it is told apart from a real 0 in a shared cell by has_value() in
// drumValue.
constexpr std::optional<float> perKit;   // the value differs between kits: see perKitDrumValues

// Name and genre of a kit. buildKit copies these pointers into FactoryKit, and they point at
// string literals that last for the whole program.
struct KitHeader
{
    const char* name;
    const char* genre;
};

constexpr KitHeader kitHeaders[numFactoryKits] = {
    { "NEON 808", "Synthwave" }, { "LINN DRIVE", "Synthwave" }, { "SIMMONS NIGHT", "Synthwave" },
    { "OUTRUN DMX", "Synthwave" }, { "MIDNIGHT TAPE", "Synthwave" }, { "RETRO ARCADE", "Synthwave" },
    { "GRID RUNNER", "Synthwave" }, { "CHROME 909", "Synthwave" }, { "POP 84", "Pop" },
    { "MTV GLOSS", "Pop" }, { "COLD WAVE", "Darkwave" }, { "BLACK SIGNAL", "Darkwave" },
};

// The per-drum suffixes a factory kit sets, in the order of its pairs.
constexpr const char* kitDrumSuffixes[] = {
    "TUNE", "DECAY", "P3", "P4", "PAN", "REV", "DLY", "LEVEL", "FTYPE", "CUTOFF", "RESO",
    "MODEL", "SMODE", "SLEVEL", "STUNE", "SSTART", "SDECAY"
};

// Columns of sharedDrumValues: kitDrumSuffixes without MODEL, which modelNames gives.
constexpr const char* sharedValueSuffixes[] = {
    "TUNE", "DECAY", "P3", "P4", "PAN", "REV", "DLY", "LEVEL", "FTYPE", "CUTOFF", "RESO",
    "SMODE", "SLEVEL", "STUNE", "SSTART", "SDECAY"
};

// One drum's row: its ID prefix, which drumValue checks against drumIdPrefixes, and one optional
// plain value per column of sharedValueSuffixes.
struct SharedDrumRow
{
    const char* drum;
    // The array is sized from sharedValueSuffixes, so a column added there needs a cell in every
    // row. A row given fewer cells gets empty optionals at the end, which then read as perKit.
    std::optional<float> values[std::size (sharedValueSuffixes)];
};

// Per-drum values that all twelve kits share.
const SharedDrumRow sharedDrumValues[numDrums] = {
    { "KICK", { perKit, perKit, perKit, perKit, 0, 0, 0, 0.85f, lp, 20000, 0.1f, 0, 0.8f, 0, 0, 1 } },
    { "SNARE", { perKit, perKit, perKit, perKit, 0, perKit, perKit, 0.8f, perKit, perKit, perKit, 0, 0.8f, 0, 0, 1 } },
    { "CLAP", { 0, 0.4f, perKit, 0.5f, 0.05f, perKit, perKit, perKit, lp, 20000, 0.1f, 0, 0.8f, 0, 0, 1 } },
    { "LTOM", { perKit, perKit, perKit, perKit, -0.4f, perKit, 0, 0.72f, lp, 20000, 0.1f, 0, 0.8f, 0, 0, 1 } },
    { "MTOM", { perKit, perKit, perKit, perKit, 0, perKit, 0, 0.72f, lp, 20000, 0.1f, 0, 0.8f, 0, 0, 1 } },
    { "HTOM", { perKit, perKit, perKit, perKit, 0.4f, perKit, 0, 0.72f, lp, 20000, 0.1f, 0, 0.8f, 0, 0, 1 } },
    { "RIM", { 0, 0.3f, perKit, 0.5f, -0.15f, 0.1f, 0, 0.62f, lp, 20000, 0.1f, 0, 0.8f, 0, 0, 1 } },
    { "CHAT", { 0, perKit, perKit, perKit, 0.25f, 0, 0, 0.58f, lp, perKit, 0.1f, 0, 0.8f, 0, 0, 1 } },
    { "OHAT", { 0, 0.45f, perKit, perKit, 0.25f, 0.05f, 0, 0.55f, lp, perKit, 0.1f, 0, 0.8f, 0, 0, 1 } },
    { "CRASH", { 0, 0.55f, perKit, 0.5f, -0.3f, 0.2f, 0, 0.5f, lp, perKit, 0.1f, 0, 0.8f, 0, 0, 1 } },
    { "TAMB", { 0, 0.35f, 0.5f, 0.6f, 0.45f, 0.1f, 0, perKit, lp, 20000, 0.1f, 0, 0.8f, 0, 0, 1 } },
};

// Each kit's model per drum, by model name, in drum order.
constexpr const char* modelNames[numFactoryKits][numDrums] = {
    { "808", "808", "808", "808", "808", "808", "808", "808", "808", "808", "Classic" },
    { "Linn", "Linn", "Linn", "Linn", "Linn", "Linn", "Linn", "Linn", "Linn", "909", "Shaker" },
    { "Simmons", "Simmons", "808", "Simmons", "Simmons", "Simmons", "808", "909", "909", "Dark", "Classic" },
    { "Linn", "DMX", "Linn", "Linn", "Linn", "Linn", "Linn", "Linn", "Linn", "909", "Jingle" },
    { "808", "Acoustic", "Big", "Rock", "Rock", "Rock", "Wood", "Dark", "Dark", "Dark", "Shaker" },
    { "Simmons", "909", "Snap", "Simmons", "Simmons", "Simmons", "808", "909", "909", "909", "Classic" },
    { "909", "909", "909", "808", "808", "808", "Linn", "909", "909", "909", "Shaker" },
    { "909", "909", "909", "808", "808", "808", "808", "909", "909", "909", "Classic" },
    { "Linn", "Acoustic", "Linn", "Rock", "Rock", "Rock", "Linn", "Linn", "Linn", "808", "Jingle" },
    { "909", "DMX", "Big", "Linn", "Linn", "Linn", "Linn", "Linn", "Linn", "909", "Jingle" },
    { "Rock", "Acoustic", "Big", "Rock", "Rock", "Rock", "Wood", "CR-78", "CR-78", "Dark", "Shaker" },
    { "Simmons", "Simmons", "Snap", "Simmons", "Simmons", "Simmons", "808", "CR-78", "CR-78", "808", "Classic" },
};

// One parameter ID with one plain value per kit, in kitHeaders order; for example, column 11 is
// BLACK SIGNAL.
struct PerKitRow
{
    const char* id;
    float values[numFactoryKits];
};

// Per-drum values that differ between kits, where sharedDrumValues holds perKit.
constexpr PerKitRow perKitDrumValues[] = {
    { "KICK_TUNE",     { -2, 0, 0, -2, 0, 0, 0, 1, 0, 0, -3, -4 } },
    { "KICK_DECAY",    { 0.78f, 0.45f, 0.55f, 0.45f, 0.5f, 0.35f, 0.5f, 0.5f, 0.45f, 0.4f, 0.55f, 0.6f } },
    { "KICK_P3",       { 0.3f, 0.7f, 0.5f, 0.6f, 0.4f, 0.5f, 0.9f, 0.85f, 0.55f, 0.6f, 0.4f, 0.9f } },
    { "KICK_P4",       { 0.35f, 0.5f, 0.7f, 0.45f, 0.4f, 0.8f, 0.6f, 0.55f, 0.3f, 0.45f, 0.45f, 0.55f } },
    { "SNARE_TUNE",    { 0, 0, 3, -2, 0, 0, 0, 0, 0, 1, -3, 0 } },
    { "SNARE_DECAY",   { 0.45f, 0.55f, 0.4f, 0.6f, 0.5f, 0.3f, 0.3f, 0.4f, 0.5f, 0.5f, 0.55f, 0.45f } },
    { "SNARE_P3",      { 0.55f, 0.65f, 0.45f, 0.8f, 0.6f, 0.9f, 0.7f, 0.85f, 0.6f, 0.75f, 0.5f, 0.9f } },
    { "SNARE_P4",      { 0.5f, 0.45f, 0.35f, 0.4f, 0.35f, 0.85f, 0.6f, 0.8f, 0.55f, 0.7f, 0.3f, 0.6f } },
    { "SNARE_REV",     { 0.35f, 0.6f, 0.35f, 0.5f, 0.4f, 0.35f, 0.35f, 0.35f, 0.45f, 0.6f, 0.55f, 0.35f } },
    { "SNARE_DLY",     { 0.12f, 0, 0, 0, 0.2f, 0, 0.15f, 0, 0, 0, 0, 0.25f } },
    { "SNARE_FTYPE",   { lp, lp, lp, lp, lp, lp, lp, lp, lp, lp, lp, bp } },
    { "SNARE_CUTOFF",  { 20000, 20000, 7000, 20000, 6000, 20000, 20000, 20000, 20000, 20000, 5000, 1500 } },
    { "SNARE_RESO",    { 0.1f, 0.1f, 0.3f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.3f, 0.45f } },
    { "CLAP_P3",       { 0.5f, 0.4f, 0.5f, 0.45f, 0.5f, 0.5f, 0.2f, 0.45f, 0.5f, 0.5f, 0.5f, 0.5f } },
    { "CLAP_REV",      { 0.4f, 0.45f, 0.45f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.5f, 0.3f, 0.35f } },
    { "CLAP_DLY",      { 0, 0, 0, 0, 0, 0, 0.25f, 0, 0, 0, 0, 0.2f } },
    { "CLAP_LEVEL",    { 0.72f, 0.72f, 0.72f, 0.72f, 0.62f, 0.6f, 0.72f, 0.72f, 0.72f, 0.72f, 0.72f, 0.72f } },
    { "LTOM_TUNE",     { 0, 0, 2, -2, -2, 5, 1, 0, 0, 0, -4, -3 } },
    { "LTOM_DECAY",    { 0.55f, 0.5f, 0.72f, 0.55f, 0.55f, 0.35f, 0.4f, 0.45f, 0.55f, 0.55f, 0.55f, 0.55f } },
    { "LTOM_P3",       { 0.3f, 0.4f, 0.92f, 0.5f, 0.5f, 0.2f, 0.5f, 0.45f, 0.5f, 0.5f, 0.6f, 0.8f } },
    { "LTOM_P4",       { 0.3f, 0.5f, 0.5f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f } },
    { "LTOM_REV",      { 0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0.4f, 0.2f } },
    { "MTOM_TUNE",     { 0, 0, 2, -2, -2, 5, 1, 0, 0, 0, -4, -3 } },
    { "MTOM_DECAY",    { 0.5f, 0.48f, 0.68f, 0.5f, 0.5f, 0.35f, 0.4f, 0.45f, 0.5f, 0.55f, 0.5f, 0.5f } },
    { "MTOM_P3",       { 0.3f, 0.4f, 0.92f, 0.5f, 0.5f, 0.2f, 0.5f, 0.45f, 0.5f, 0.5f, 0.6f, 0.8f } },
    { "MTOM_P4",       { 0.3f, 0.5f, 0.5f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f } },
    { "MTOM_REV",      { 0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0.4f, 0.2f } },
    { "HTOM_TUNE",     { 0, 0, 2, -2, -2, 5, 1, 0, 0, 0, -4, -3 } },
    { "HTOM_DECAY",    { 0.45f, 0.45f, 0.62f, 0.45f, 0.45f, 0.35f, 0.4f, 0.45f, 0.45f, 0.55f, 0.45f, 0.45f } },
    { "HTOM_P3",       { 0.3f, 0.4f, 0.92f, 0.5f, 0.5f, 0.2f, 0.5f, 0.45f, 0.5f, 0.5f, 0.6f, 0.8f } },
    { "HTOM_P4",       { 0.3f, 0.5f, 0.5f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f } },
    { "HTOM_REV",      { 0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0.4f, 0.2f } },
    { "RIM_P3",        { 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.8f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f } },
    { "CHAT_DECAY",    { 0.3f, 0.25f, 0.3f, 0.3f, 0.3f, 0.3f, 0.15f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f } },
    { "CHAT_P3",       { 0.88f, 0.35f, 0.3f, 0.4f, 0.6f, 0.6f, 0.6f, 0.2f, 0.6f, 0.6f, 0.6f, 0.9f } },
    { "CHAT_P4",       { 0.6f, 0.7f, 0.6f, 0.6f, 0.6f, 0.9f, 0.7f, 0.8f, 0.6f, 0.8f, 0.35f, 0.45f } },
    { "CHAT_CUTOFF",   { 20000, 20000, 20000, 20000, 9000, 20000, 20000, 20000, 20000, 20000, 20000, 20000 } },
    { "OHAT_P3",       { 0.88f, 0.35f, 0.3f, 0.4f, 0.6f, 0.6f, 0.6f, 0.2f, 0.6f, 0.6f, 0.6f, 0.9f } },
    { "OHAT_P4",       { 0.6f, 0.7f, 0.6f, 0.6f, 0.6f, 0.9f, 0.7f, 0.8f, 0.6f, 0.8f, 0.35f, 0.45f } },
    { "OHAT_CUTOFF",   { 20000, 20000, 20000, 20000, 9000, 20000, 20000, 20000, 20000, 20000, 20000, 20000 } },
    { "CRASH_P3",      { 0.8f, 0.55f, 0.55f, 0.55f, 0.55f, 0.55f, 0.55f, 0.3f, 0.5f, 0.55f, 0.55f, 0.9f } },
    { "CRASH_CUTOFF",  { 20000, 20000, 20000, 20000, 8000, 20000, 20000, 20000, 20000, 20000, 20000, 20000 } },
    { "TAMB_LEVEL",    { 0.5f, 0.5f, 0.5f, 0.58f, 0.5f, 0.5f, 0.5f, 0.5f, 0.6f, 0.5f, 0.5f, 0.5f } },
};

// Master values of every kit, in the order of their pairs.
constexpr PerKitRow masterValues[] = {
    { "REV_SIZE",      { 0.65f, 0.82f, 0.72f, 0.65f, 0.65f, 0.65f, 0.65f, 0.65f, 0.6f, 0.65f, 0.9f, 0.85f } },
    { "REV_GATE",      { 0.5f, 0.35f, 0.5f, 0.4f, 0.7f, 0.45f, 0.45f, 0.45f, 1, 0.3f, 1, 0.75f } },
    { "REV_PREDELAY",  { 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8 } },
    { "REV_TONE",      { 0.6f, 0.6f, 0.6f, 0.6f, 0.6f, 0.6f, 0.6f, 0.6f, 0.6f, 0.6f, 0.6f, 0.6f } },
    { "REV_RETURN",    { 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.3f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f } },
    { "DLY_SYNC",      { 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1 } },
    { "DLY_DIV",       { 3, 3, 3, 3, 3, 3, 7, 3, 3, 3, 3, 5 } },
    { "DLY_PING",      { 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1 } },
    { "DLY_FB",        { 0.35f, 0.35f, 0.35f, 0.35f, 0.35f, 0.35f, 0.35f, 0.35f, 0.35f, 0.35f, 0.35f, 0.35f } },
    { "DLY_TONE",      { 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f } },
    { "DLY_RETURN",    { 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f } },
    { "EQ_LOW",        { 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 3, 0 } },
    { "EQ_MID",        { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 } },
    { "EQ_HIGH",       { 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, -2, 0 } },
    { "DRIVE",         { 0.1f, 0, 0.15f, 0, 0.2f, 0.3f, 0, 0, 0, 0, 0.25f, 0.5f } },
    { "PUNCH",         { 0, 0.25f, 0, 0.1f, 0, 0, 0.3f, 0.2f, 0.1f, 0.2f, 0, 0 } },
    { "TAPE",          { 0, 0.15f, 0, 0.3f, 0.55f, 0, 0, 0, 0.1f, 0, 0, 0.25f } },
    { "GRIT",          { 0, 0, 0, 0, 0.22f, 0.6f, 0, 0, 0, 0, 0, 0.3f } },
    { "VOLUME",        { -3.56f, 0.48f, -1.52f, 0.7f, -2.32f, -1.06f, -2.31f, -1.56f, 1.26f, -1.75f, -2.23f, -2.86f } },
};

// Searches perKitDrumValues linearly by full parameter ID. kit indexes the row's array without a
// check, so it must be below numFactoryKits. A perKit cell with no matching row asserts in debug
// builds and yields 0.
float perKitDrumValue (const juce::String& id, int kit)
{
    for (const auto& row : perKitDrumValues)
        if (id == row.id)
            return row.values[kit];

    jassertfalse;   // a perKit cell without its row
    return 0.0f;
}

// Plain value of one drum parameter in one kit. Example: drum 1 (SNARE), suffix CUTOFF and kit 11
// find an empty cell in the CUTOFF column. perKitDrumValue then looks up the SNARE_CUTOFF row and
// returns its last value, 1500, a band-pass cutoff since SNARE_FTYPE is bp for that kit.
float drumValue (int drum, const juce::String& suffix, int kit)
{
    if (suffix == "MODEL")
    {
        // The model is stored as its index in the drum's model list, found by name. A name in
        // modelNames must therefore be spelled exactly as in that list, and the assertion catches
        // one that is not.
        const auto index = getModelNames (drum).indexOf (modelNames[kit][drum]);
        jassert (index >= 0);
        return (float) index;
    }

    const auto& row = sharedDrumValues[drum];
    // Rows are picked by drum index, so sharedDrumValues must stay in drum order. The assertion
    // compares the row's name with the drum's ID prefix to catch a row out of place.
    jassert (juce::String (row.drum) == drumIdPrefixes[drum]);
    // MODEL has no column and is answered above. Any other suffix missing from sharedValueSuffixes
    // falls through to the assertion and 0. For an empty cell, the lookup uses the ID makeParamId
    // builds, and the perKitDrumValues rows must use that same form.
    for (size_t column = 0; column < std::size (sharedValueSuffixes); ++column)
        if (suffix == sharedValueSuffixes[column])
            return row.values[column].has_value() ? *row.values[column]
                                                  : perKitDrumValue (makeParamId (drum, suffix.toRawUTF8()), kit);
    jassertfalse;
    return 0.0f;
}

// Every kit gets the same pair order, driven by kitDrumSuffixes and masterValues rather than by
// kit data. Code that reads kits positionally relies on this order.
FactoryKit buildKit (int kit)
{
    // Name and genre come from the kit's header, and values starts empty and is filled below.
    FactoryKit result { kitHeaders[kit].name, kitHeaders[kit].genre, {} };

    for (int drum = 0; drum < numDrums; ++drum)
        for (const auto* suffix : kitDrumSuffixes)
            result.values.emplace_back (makeParamId (drum, suffix), drumValue (drum, suffix, kit));

    for (const auto& row : masterValues)
        result.values.emplace_back (row.id, row.values[kit]);

    return result;
}
} // namespace

// A function-local static is initialised exactly once, on the first call, even if several threads
// make that call at once. Later calls return a reference to the same vector, which is never
// modified.
const std::vector<FactoryKit>& getFactoryKits()
{
    static const std::vector<FactoryKit> factoryKits = []
    {
        std::vector<FactoryKit> kits;
        // Kits are built in kit-number order, so their position in the vector matches their column
        // in the value tables and their row in kitHeaders.
        for (int kit = 0; kit < numFactoryKits; ++kit)
            kits.push_back (buildKit (kit));
        return kits;
    }();
    return factoryKits;
}
