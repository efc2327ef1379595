#!/usr/bin/env bash
# Installs what is missing, builds the plug-in and shows where its bundles are.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

brixolan_build
artefacts="$BUILD_DIR/Brixolan_artefacts/$BUILD_TYPE"
echo
echo "Brixolan is built:"
echo "  VST3:       $artefacts/VST3/Brixolan.vst3"
echo "  LV2:        $artefacts/LV2/Brixolan.lv2"
echo "  Standalone: $artefacts/Standalone/Brixolan"
