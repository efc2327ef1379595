#!/usr/bin/env bash
# Installs what is missing, builds everything, shows where the plug-in bundles are, and renders the demo:
# a short drum phrase through the factory default sound at 120 BPM, written to brixolan-demo.wav in the
# current folder. Extra arguments go to brixolan-render (for example --quality Ultra).
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

brixolan_build
artefacts="$BUILD_DIR/Brixolan_artefacts/$BUILD_TYPE"
echo
echo "Brixolan is built:"
echo "  VST3:       $artefacts/VST3/Brixolan.vst3"
echo "  LV2:        $artefacts/LV2/Brixolan.lv2"
echo "  Standalone: $artefacts/Standalone/Brixolan"
echo "  Renderer:   $BUILD_DIR/tools/render/brixolan-render"
echo "Each carries its skins and factory presets; scripts/install.sh installs them for you."
echo
echo "Rendering the demo:"
"$BUILD_DIR/tools/render/brixolan-render" "$@"
