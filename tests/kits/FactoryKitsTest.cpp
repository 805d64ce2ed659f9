/*
 * Checks the table getFactoryKits returns: the kits' order, names and genres, and a
 * position-weighted checksum of each kit's values. Each kit must also set 206 distinct kit
 * parameters exactly once, each on a legal value of its range, with no sample mode on and no delay
 * time.
 */
#include "kits/FactoryKits.h"
#include "processor/VantrelAudioProcessor.h"

#include <gtest/gtest.h>
#include <set>

namespace
{
struct ExpectedKit
{
    const char* name;
    const char* genre;
    double weightedSum;   // sum over the kit's pairs of (position + 1) x value, position counted from 0
};

// Worked out from the published kit tables independently of the code that builds them, so a value
// typed wrongly or a pair out of its place changes the sum.
constexpr ExpectedKit expectedKits[] = {
    { "NEON 808", "Synthwave", 20906894.57004899 },
    { "LINN DRIVE", "Synthwave", 20909288.10002126 },
    { "SIMMONS NIGHT", "Synthwave", 20557801.51005693 },
    { "OUTRUN DMX", "Synthwave", 20909453.200036447 },
    { "MIDNIGHT TAPE", "Synthwave", 15550736.440056194 },
    { "RETRO ARCADE", "Synthwave", 20909530.46004987 },
    { "GRID RUNNER", "Synthwave", 20909060.050046418 },
    { "CHROME 909", "Synthwave", 20907821.300039608 },
    { "POP 84", "Pop", 20909892.920052808 },
    { "MTV GLOSS", "Pop", 20909785.910044793 },
    { "COLD WAVE", "Darkwave", 20504211.080037314 },
    { "BLACK SIGNAL", "Darkwave", 20409136.250049148 },
};
} // namespace

TEST (FactoryKits, NamesGenresAndEveryValue)
{
    const auto& kits = getFactoryKits();
    ASSERT_EQ (kits.size(), std::size (expectedKits));

    for (size_t k = 0; k < kits.size(); ++k)
    {
        SCOPED_TRACE (kits[k].name);
        EXPECT_STREQ (kits[k].name, expectedKits[k].name);
        EXPECT_STREQ (kits[k].genre, expectedKits[k].genre);

        // Weighting by position catches pairs out of place. Swapping the values a and b at
        // positions p and q shifts the sum by (q - p)(a - b).
        double weightedSum = 0.0;
        for (size_t i = 0; i < kits[k].values.size(); ++i)
            weightedSum += (double) (i + 1) * (double) kits[k].values[i].second;
        EXPECT_DOUBLE_EQ (weightedSum, expectedKits[k].weightedSum);
    }
}

TEST (FactoryKits, EveryKitSetsEachKitParameterButTheDelayTimeOnceWithinItsRange)
{
    VantrelAudioProcessor processor;

    for (const auto& kit : getFactoryKits())
    {
        SCOPED_TRACE (kit.name);
        ASSERT_EQ (kit.values.size(), 206u);
        std::set<juce::String> ids;

        for (const auto& [id, value] : kit.values)
        {
            ids.insert (id);
            auto* parameter = processor.parameters.getParameter (id);
            ASSERT_NE (parameter, nullptr) << id;
            EXPECT_TRUE (isKitParameter (id)) << id;
            // snapToLegalValue returns the value unchanged only when it lies inside the range and
            // on its step.
            EXPECT_EQ (parameter->getNormalisableRange().snapToLegalValue (value), value) << id;
            if (id.endsWith ("_SMODE"))
            {
                EXPECT_EQ (value, 0.0f) << id << ": a factory kit plays no sample";
            }
        }
        // 206 entries and 206 distinct IDs means no ID repeats.
        EXPECT_EQ (ids.size(), 206u);
        EXPECT_EQ (ids.count ("DLY_MS"), 0u);
    }
}
