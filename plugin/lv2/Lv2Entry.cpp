// The entry points of the LV2 bundle's library: the plug-in's descriptor and its UI's.

#include "plugin/lv2/Lv2Plugin.h"
#include "plugin/lv2/Lv2Ui.h"

#include <lv2/instance-access/instance-access.h>
#include <lv2/state/state.h>
#include <lv2/ui/ui.h>

#include <cstring>

namespace
{
// The handle is the Lv2Plugin that instantiate released to the host.
Lv2Plugin& toPlugin (LV2_Handle handle) { return *static_cast<Lv2Plugin*> (handle); }

LV2_State_Status storeState (
    LV2_Handle handle, LV2_State_Store_Function store, LV2_State_Handle state, uint32_t, const LV2_Feature* const*)
{
    // The flags and features passed by the host are not used; the plug-in stores its state through
    // the store callback alone.
    return toPlugin (handle).store (store, state);
}

LV2_State_Status restoreState (LV2_Handle handle,
                               LV2_State_Retrieve_Function retrieve,
                               LV2_State_Handle state,
                               uint32_t,
                               const LV2_Feature* const*)
{
    return toPlugin (handle).restore (retrieve, state);
}

// The fields follow the LV2 descriptor's order: URI, instantiate, connect_port, activate, run,
// deactivate, cleanup, extension_data. The host owns the released instance until cleanup deletes
// it.
const LV2_Descriptor pluginDescriptor{
    JucePlugin_LV2URI,
    [] (const LV2_Descriptor*, double sampleRate, const char*, const LV2_Feature* const* features) -> LV2_Handle
    { return Lv2Plugin::create (sampleRate, features).release(); },
    [] (LV2_Handle handle, uint32_t port, void* data) { toPlugin (handle).connectPort (port, data); },
    [] (LV2_Handle handle) { toPlugin (handle).activate(); },
    [] (LV2_Handle handle, uint32_t numSamples) { toPlugin (handle).run (numSamples); },
    [] (LV2_Handle handle) { toPlugin (handle).deactivate(); },
    [] (LV2_Handle handle) { delete &toPlugin (handle); },
    [] (const char* uri) -> const void*
    {
        // One function-local interface serves every instance. Any other extension URI gets null.
        static const LV2_State_Interface state{storeState, restoreState};
        return std::strcmp (uri, LV2_STATE__interface) == 0 ? &state : nullptr;
    }};

const void* findFeature (const LV2_Feature* const* features, const char* uri)
{
    // Walks the null-terminated feature array, accepting a null array, and returns the data of the
    // first feature with the URI.
    for (auto feature = features; feature != nullptr && *feature != nullptr; ++feature)
        if (std::strcmp ((*feature)->URI, uri) == 0)
            return (*feature)->data;

    return nullptr;
}

Lv2Ui& toUi (LV2UI_Handle handle) { return *static_cast<Lv2Ui*> (handle); }

// The UI's URI is the plug-in's URI with ":UI" appended.
const LV2UI_Descriptor uiDescriptor{
    JucePlugin_LV2URI ":UI",
    [] (const LV2UI_Descriptor*,
        const char*,
        const char*,
        LV2UI_Write_Function writeFunction,
        LV2UI_Controller controller,
        LV2UI_Widget* widget,
        const LV2_Feature* const* features) -> LV2UI_Handle
    {
        auto* instance = findFeature (features, LV2_INSTANCE_ACCESS_URI);
        auto* parent = findFeature (features, LV2_UI__parent);

        // The UI needs direct access to the plug-in instance and a parent window. Without either
        // one, or without a widget to fill, instantiation fails with null. Resize and touch are
        // optional and may be passed as null.
        if (instance == nullptr || parent == nullptr || widget == nullptr)
            return nullptr;

        // The const_cast is needed because LV2 feature data is const void*. The editor works on
        // the same Lv2Plugin object the host instantiated.
        auto* ui = new Lv2Ui (*static_cast<Lv2Plugin*> (const_cast<void*> (instance)),
                              writeFunction,
                              controller,
                              const_cast<void*> (parent),
                              static_cast<const LV2UI_Resize*> (findFeature (features, LV2_UI__resize)),
                              static_cast<const LV2UI_Touch*> (findFeature (features, LV2_UI__touch)));
        *widget = ui->getWidget();
        return ui;
    },
    [] (LV2UI_Handle handle) { delete &toUi (handle); },
    // The editor follows the processor itself; the host's port notices tell it nothing new.
    [] (LV2UI_Handle, uint32_t, uint32_t, uint32_t, const void*) {},
    [] (const char* uri) -> const void*
    {
        // On each idle call from the host, the UI's idle result is returned.
        static const LV2UI_Idle_Interface idle{[] (LV2UI_Handle handle) { return toUi (handle).idle(); }};
        return std::strcmp (uri, LV2_UI__idleInterface) == 0 ? &idle : nullptr;
    }};
} // namespace

extern "C"
{
    // Only index 0 exists. Null for any other index ends the host's enumeration, so the bundle
    // offers exactly one plug-in.
    LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor (uint32_t index)
    {
        return index == 0 ? &pluginDescriptor : nullptr;
    }

    LV2_SYMBOL_EXPORT const LV2UI_Descriptor* lv2ui_descriptor (uint32_t index)
    {
        // As for the plug-in, exactly one UI is offered.
        return index == 0 ? &uiDescriptor : nullptr;
    }
}
