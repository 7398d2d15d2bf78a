/*
 * Reads a site's whole-site settings into a value set and writes back only the fields that differ.
 */
#include "SiteSettingsRules.h"

#include "dwWebSite.h"

TSiteSettingsValues TSiteSettingsRules::Load(const TXMLWebSite &site)
{
    TSiteSettingsValues values;
    values.classicOutput = site.ClassicOutput();
    return values;
}

bool TSiteSettingsRules::Write(const TSiteSettingsValues &values, TXMLWebSite &site)
{
    // An unchanged set returns false before any setter runs.
    const TSiteSettingsValues before = Load(site);
    if (values == before)
        return false;
    if (values.classicOutput != before.classicOutput)
        site.SetClassicOutput(values.classicOutput);
    return true;
}
