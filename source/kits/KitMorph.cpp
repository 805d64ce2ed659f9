/*
 * Morphs every kit parameter between two kit snapshots A and B by MORPH_AMT while MORPH_ON is set.
 * setMorphKitA and setMorphKitB copy the kits' values when the kit is chosen. timerCallback then
 * calls applyKitMorph, which writes the blend only when the amount or the chosen kits have
 * changed.
 */
#include "processor/VantrelAudioProcessor.h"

namespace
{
// Amount changes smaller than this do not trigger a new blend.
constexpr float morphStep = 1.0e-4f;
// Normalised changes no larger than this are not sent, so a blend that barely moves does not
// notify the host.
constexpr float smallestWrittenChange = 1.0e-5f;
constexpr float lowestMorphedCutoff = 20.0f;

// The default is clamped to 0..1, then converted to a plain value and snapped to a legal value.
float plainDefault (const juce::RangedAudioParameter& parameter)
{
    return parameter.getNormalisableRange().snapToLegalValue (
        parameter.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, parameter.getDefaultValue())));
}

// A kit's value for a parameter: the parameter's default where the kit lacks it or holds no number.
float valueIn (const KitValues& values, const juce::RangedAudioParameter& parameter)
{
    const auto found = values.find (parameter.getParameterID());
    return found != values.end() && std::isfinite (found->second) ? found->second : plainDefault (parameter);
}

float blend (const juce::RangedAudioParameter& parameter, float a, float b, float amount)
{
    // Choices and switches cannot lie between two values, so they jump from A to B at an amount of
    // 0.5.
    if (dynamic_cast<const juce::AudioParameterChoice*> (&parameter) != nullptr
        || dynamic_cast<const juce::AudioParameterBool*> (&parameter) != nullptr)
        return amount < 0.5f ? a : b;

    // Cutoffs are blended on a log scale: 100 and 10000 at 0.5 give exp((ln 100 + ln 10000) / 2) =
    // 1000. Values below 20 count as 20, which keeps the log finite.
    if (parameter.getParameterID().endsWith ("_CUTOFF"))
    {
        const float logA = std::log (juce::jmax (a, lowestMorphedCutoff));
        const float logB = std::log (juce::jmax (b, lowestMorphedCutoff));
        return std::exp (logA + (logB - logA) * amount);
    }

    return a + (b - a) * amount;
}
} // namespace

void VantrelAudioProcessor::setMorphKits (int kitA, int kitB)
{
    setMorphKitB (kitB);
    setMorphKitA (kitA);
}

// The values are a copy; later edits to the kit file are not seen until the kit is chosen again.
void VantrelAudioProcessor::setMorphKitA (int kit)
{
    morphA = kit;
    morphValuesA = getKitValues (kit);
    morphNeedsUpdate = true;
}

void VantrelAudioProcessor::setMorphKitB (int kit)
{
    morphB = kit;
    morphValuesB = getKitValues (kit);
    morphNeedsUpdate = true;
}

void VantrelAudioProcessor::timerCallback()
{
    // A try lock: while a host call holds the lock, this tick is skipped instead of blocking.
    const juce::ScopedTryLock lock (hostCallLock);
    if (! lock.isLocked())
        return;

    applyKitMorph();
}

void VantrelAudioProcessor::applyKitMorph()
{
    if (parameters.getRawParameterValue ("MORPH_ON")->load() < 0.5f)
    {
        // -1 lies at least 1 away from any amount in 0..1, so switching morph back on forces a
        // full blend.
        lastMorphAmount = -1.0f;
        return;
    }

    const float amount = parameters.getRawParameterValue ("MORPH_AMT")->load();
    if (! morphNeedsUpdate && std::abs (amount - lastMorphAmount) < morphStep)
        return;

    lastMorphAmount = amount;
    morphNeedsUpdate = false;

    for (auto* parameter : getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        if (ranged == nullptr || ! isKitParameter (ranged->getParameterID()))
            continue;

        const float value = blend (*ranged, valueIn (morphValuesA, *ranged), valueIn (morphValuesB, *ranged), amount);
        const auto& range = ranged->getNormalisableRange();
        const float normalised = range.convertTo0to1 (range.snapToLegalValue (value));
        if (std::isfinite (normalised) && std::abs (normalised - ranged->getValue()) > smallestWrittenChange)
            ranged->setValueNotifyingHost (normalised);
    }

    // No factory kit is current during a morph. The name shows both kits and the amount, for
    // example "A > B 42%" at 0.42.
    currentKitIndex = -1;
    currentKitName = getKitName (morphA) + " > " + getKitName (morphB) + " "
                     + juce::String (juce::roundToInt (amount * 100.0f)) + "%";
}
