/*
 * Turns the argument list into a HostArguments. The first entry names a command, which must be in
 * the command table. The second names the bundle, and the rest are flags read left to right, each
 * taking its value from the entry after it. Relative paths resolve against the working directory,
 * numbers are checked against each flag's range, and NAME=VALUE assignments keep the order their
 * names first appeared in. Rules that tie flags to commands are checked once every flag has been
 * read. Parsing stops at the first error and leaves its message in error.
 */
#include "HostArguments.h"
#include "CommandTable.h"

namespace
{
// The character filter turns away text such as "fast" before getDoubleValue reads it. The finite
// check and the closed range [minimum, maximum] turn away the rest: "1e3" against 1..999 reads as
// 1000 and fails. value is written even when the range check fails, so callers must go by the
// return.
bool parseNumber (const juce::String& text, double minimum, double maximum, double& value)
{
    auto trimmed = text.trim();
    if (trimmed.isEmpty() || ! trimmed.containsOnly ("0123456789.-+eE"))
        return false;
    value = trimmed.getDoubleValue();
    return std::isfinite (value) && value >= minimum && value <= maximum;
}
} // namespace

bool parseHostArguments (const juce::StringArray& args, HostArguments& result, juce::String& error)
{
    if (args.size() < 2)
    {
        error = "missing command or bundle";
        return false;
    }

    result.command = args[0];
    if (findHostCommand (result.command) == nullptr)
    {
        error = "unknown command: " + result.command;
        return false;
    }

    // An absolute path given here is kept as it is, and a relative one is taken from the working
    // directory.
    result.bundle = juce::File::getCurrentWorkingDirectory().getChildFile (args[1]);

    for (int i = 2; i < args.size(); ++i)
    {
        const auto& flag = args[i];
        // Advances the shared loop index, so the value is not read again as a flag on the next
        // pass. A flag given as the last entry fails with "needs a value".
        auto next = [&] (juce::String& value)
        {
            if (i + 1 >= args.size())
            {
                error = flag + " needs a value";
                return false;
            }
            value = args[++i];
            return true;
        };
        auto fileValue = [&] (juce::File& file)
        {
            juce::String value;
            if (! next (value))
                return false;
            file = juce::File::getCurrentWorkingDirectory().getChildFile (value);
            return true;
        };
        // The range is checked per flag. The casts below truncate, so "--block 64.9" gives 64 and
        // "--program 2.7" gives 2.
        auto numberValue = [&] (double minimum, double maximum, double& number)
        {
            juce::String value;
            if (! next (value))
                return false;
            if (! parseNumber (value, minimum, maximum, number))
            {
                error = "bad value for " + flag + ": " + value;
                return false;
            }
            return true;
        };
        // Splits at the first '=' only, so "MIX=a=b" sets MIX to "a=b", and both sides are
        // trimmed. Giving a name again replaces its value but keeps its first place in order,
        // which is the order applySettings later follows.
        auto assignmentValue = [&] (juce::StringPairArray& settings, juce::StringArray& order)
        {
            juce::String assignment;
            if (! next (assignment))
                return false;
            if (! assignment.containsChar ('='))
            {
                error = flag + " needs NAME=VALUE, got: " + assignment;
                return false;
            }
            auto name = assignment.upToFirstOccurrenceOf ("=", false, false).trim();
            settings.set (name, assignment.fromFirstOccurrenceOf ("=", false, false).trim());
            order.addIfNotAlreadyThere (name);
            return true;
        };

        // Set by numberValue for each numeric flag and then copied into its field, so its value
        // never carries over from one flag to the next.
        double number = 0;
        bool ok = true;

        if (flag == "--out")                ok = fileValue (result.outDir);
        else if (flag == "--midi")          ok = fileValue (result.midiFile);
        else if (flag == "--pattern")       ok = next (result.pattern);
        else if (flag == "--state")         ok = fileValue (result.stateFile);
        else if (flag == "--screenshot")    ok = fileValue (result.screenshotFile);
        else if (flag == "--save")        { ok = fileValue (result.saveFile); result.saveState = true; }
        else if (flag == "--load")        { ok = fileValue (result.stateFile); result.loadState = true; }
        else if (flag == "--enable-buses")  result.enableBuses = true;
        else if (flag == "--through-juce")  result.throughJuce = true;
        else if (flag == "--host-only")     result.hostOnly = true;
        else if (flag == "--rate")        { ok = numberValue (8000.0, 384000.0, number); result.sampleRate = number; }
        else if (flag == "--block")       { ok = numberValue (1.0, 65536.0, number); result.blockSize = (int) number; }
        else if (flag == "--seconds")     { ok = numberValue (0.0, 3600.0, number); result.seconds = number; }
        else if (flag == "--hide-for")    { ok = numberValue (0.0, 3600.0, number); result.hiddenSeconds = number; }
        else if (flag == "--remove-other-after") { ok = numberValue (0.0, 3600.0, number); result.otherRemovedSeconds = number; }
        else if (flag == "--tempo")       { ok = numberValue (1.0, 999.0, number); result.tempo = number; }
        else if (flag == "--program")     { ok = numberValue (0.0, 1.0e6, number); result.program = (int) number; }
        else if (flag == "--seed")        { ok = numberValue (0.0, 1.0e15, number); result.seed = (juce::int64) number; }
        else if (flag == "--set")           ok = assignmentValue (result.settings, result.settingOrder);
        else if (flag == "--then-set")      ok = assignmentValue (result.laterSettings, result.laterSettingOrder);
        else
        {
            // Anything not matched above is refused, so a misspelt flag stops the run rather than
            // being ignored.
            error = "unknown option: " + flag;
            ok = false;
        }

        if (! ok)
            return false;
    }

    // These checks come after the loop, so the flags they need may appear in any order. A render
    // given neither --midi nor --pattern still passes and later falls back to the "beat" pattern.
    if (result.command == "render" && result.outDir == juce::File())
    {
        error = "render needs --out DIR";
        return false;
    }
    if (result.command == "render" && result.midiFile != juce::File() && result.pattern.isNotEmpty())
    {
        error = "give either --midi or --pattern, not both";
        return false;
    }
    // Either flag is enough. With both, --load fills stateFile, which is restored before the state
    // is saved.
    if (result.command == "state" && ! result.saveState && ! result.loadState)
    {
        error = "state needs --save FILE, --load FILE or both (loaded first)";
        return false;
    }
    return true;
}
