#pragma once

class TXMLWebSite;

// Everything "Site Settings" shows: the settings that belong to the whole site rather than to
// one page. Filled from the site and written back on OK.
struct TSiteSettingsValues
{
    bool classicOutput = false; // Classic HTML instead of the standards output

    bool operator==(const TSiteSettingsValues &) const = default;
};

// The rules of "Site Settings": the values a site starts the dialog with, and the write-back,
// which touches the site only where a value changed.
class TSiteSettingsRules
{
public:
    static TSiteSettingsValues Load(const TXMLWebSite &site);
    // True when the site took a change; false leaves the site exactly as it was.
    static bool Write(const TSiteSettingsValues &values, TXMLWebSite &site);
};
