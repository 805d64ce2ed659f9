/*
 * Randomises one drum's parameters or the whole kit, and undoes such rolls. Each roll first pushes
 * a snapshot of every ranged parameter's normalised value onto diceUndoStack. undoDice pops the
 * newest snapshot and writes back only kit parameters, pairing each value with a parameter by its
 * position among the ranged ones. The DICE_WILD amount w sets how far each value moves toward a
 * random target, and every write passes through setParameterValue.
 */
#include "processor/VantrelAudioProcessor.h"

namespace
{
struct CutoffRange
{
    float low, high;
};

// Per filter type (LP, HP, BP), the range a rolled cutoff aims into.
constexpr CutoffRange diceCutoffRanges[] = { { 1500.0f, 20000.0f }, { 20.0f, 2500.0f }, { 300.0f, 7000.0f } };

// Floor for w, so a roll with DICE_WILD at zero still moves values a little.
constexpr float lowestWildness = 0.05f;

// Moves t of the way from a to b: from 0.2 toward 0.6 with t = 0.25 gives 0.3.
float interpolateLinear (float a, float b, float t) { return a + (b - a) * t; }
} // namespace

void VantrelAudioProcessor::setParameterValue (const juce::String& parameterId, float plainValue)
{
    auto* parameter = parameters.getParameter (parameterId);
    if (parameter == nullptr || ! std::isfinite (plainValue))
        return;

    const auto& range = parameter->getNormalisableRange();
    const float normalised = range.convertTo0to1 (range.snapToLegalValue (plainValue));
    // The value is snapped to a legal step first. Writes within 1e-5 of the current normalised
    // value are skipped, so the host is not notified of parameters that did not change.
    if (std::abs (normalised - parameter->getValue()) > 1.0e-5f)
        parameter->setValueNotifyingHost (normalised);
}

void VantrelAudioProcessor::pushUndoSnapshot()
{
    ParameterSnapshot snapshot;
    snapshot.reserve ((size_t) getParameters().size());
    // undoDice counts positions over the same ranged parameters in the same order, so both loops
    // must skip the same parameters.
    for (auto* parameter : getParameters())
        if (dynamic_cast<juce::RangedAudioParameter*> (parameter) != nullptr)
            snapshot.push_back (parameter->getValue());

    diceUndoStack.push_back (std::move (snapshot));
    if (diceUndoStack.size() > maxUndoSteps)
        diceUndoStack.erase (diceUndoStack.begin());
}

void VantrelAudioProcessor::diceSound (int drum)
{
    if (! juce::isPositiveAndBelow (drum, numDrums))
        return;

    pushUndoSnapshot();

    const float w = juce::jmax (lowestWildness, parameters.getRawParameterValue ("DICE_WILD")->load());
    auto nextRandomFloat = [this] { return diceRandom.nextFloat(); };
    auto drumParameterValue = [this, drum] (DrumParameter p) { return drumParams[(size_t) drum].get (p); };
    auto set = [this, drum] (DrumParameter p, float value)
    {
        setParameterValue (makeParamId (drum, drumParameterSuffixes[p]), value);
    };

    if (0.7f * w > nextRandomFloat())
        set (modelParam, (float) diceRandom.nextInt (getModelNames (drum).size()));

    // Tune moves by up to ±9 w semitones: at w = 1 a draw of 0.75 adds 4.5, and the result is then
    // held to ±12.
    set (tuneParam, juce::jlimit (-12.0f, 12.0f, drumParameterValue (tuneParam) + (2.0f * nextRandomFloat() - 1.0f) * 9.0f * w));

    const float decay = drumParameterValue (decayParam);
    set (decayParam, juce::jlimit (0.03f, 1.0f, interpolateLinear (decay, nextRandomFloat(), w)));
    set (p3Param, interpolateLinear (drumParameterValue (p3Param), nextRandomFloat(), w));
    set (p4Param, interpolateLinear (drumParameterValue (p4Param), nextRandomFloat(), w));

    const float currentType = drumParameterValue (filterTypeParam);
    const int type = 0.35f * w > nextRandomFloat() ? diceRandom.nextInt (3) : juce::jlimit (0, 2, (int) currentType);

    const float currentCutoff = drumParameterValue (cutoffParam);
    const auto range = diceCutoffRanges[type];
    // The target is drawn evenly on a log scale within the type's range. The cutoff then moves w
    // of the way there in log terms, starting from at least 20 so the logarithm is defined. From
    // 20000 toward a high-pass target of 2000 at w = 0.5 this gives about 6325, which is then
    // clamped to 2500.
    const float target = std::exp (std::log (range.low) + (std::log (range.high) - std::log (range.low)) * nextRandomFloat());
    const float from = juce::jmax (currentCutoff, 20.0f);
    float cutoff = std::exp (std::log (from) + (std::log (target) - std::log (from)) * w);
    cutoff = cutoff < range.low ? range.low : juce::jmin (cutoff, range.high);
    set (filterTypeParam, (float) type);
    set (cutoffParam, cutoff);

    set (resonanceParam, interpolateLinear (drumParameterValue (resonanceParam), 0.6f * nextRandomFloat(), w));
    set (panParam, juce::jlimit (-1.0f, 1.0f, drumParameterValue (panParam) + (2.0f * nextRandomFloat() - 1.0f) * 0.3f * w));
    set (reverbSendParam, interpolateLinear (drumParameterValue (reverbSendParam), 0.5f * nextRandomFloat(), 0.5f * w));

    // Seven rolls in ten aim the delay send at zero.
    const float delayTarget = nextRandomFloat() < 0.7f ? 0.0f : 0.4f * nextRandomFloat();
    set (delaySendParam, interpolateLinear (drumParameterValue (delaySendParam), delayTarget, 0.5f * w));

    currentKitIndex = -1;
    currentKitName = "(dice)";
}

void VantrelAudioProcessor::diceKit()
{
    pushUndoSnapshot();
    // Each diceSound pushes its own snapshot. Restoring this copy drops those, so one undo returns
    // the whole kit.
    const auto keptStack = diceUndoStack;

    for (int drum = 0; drum < numDrums; ++drum)
        diceSound (drum);

    diceUndoStack = keptStack;

    const float w = juce::jmax (lowestWildness, parameters.getRawParameterValue ("DICE_WILD")->load());
    auto current = [this] (const char* id) { return parameters.getRawParameterValue (id)->load(); };
    setParameterValue ("REV_SIZE", interpolateLinear (current ("REV_SIZE"), diceRandom.nextFloat(), w));
    setParameterValue ("REV_GATE", interpolateLinear (current ("REV_GATE"), diceRandom.nextFloat(), w));
    setParameterValue ("DLY_FB", interpolateLinear (current ("DLY_FB"), 0.6f * diceRandom.nextFloat(), w));

    currentKitIndex = -1;
    currentKitName = "(dice kit)";
}

bool VantrelAudioProcessor::undoDice()
{
    if (diceUndoStack.empty())
        return false;

    const auto snapshot = std::move (diceUndoStack.back());
    diceUndoStack.pop_back();

    size_t index = 0;
    for (auto* parameter : getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        if (ranged == nullptr)
            continue;
        // The index advances for every ranged parameter, written or not, to stay aligned with the
        // snapshot.
        if (index < snapshot.size() && isKitParameter (ranged->getParameterID()) && std::isfinite (snapshot[index]))
            ranged->setValueNotifyingHost (snapshot[index]);
        ++index;
    }

    currentKitIndex = -1;
    currentKitName = "(dice undone)";
    return true;
}
