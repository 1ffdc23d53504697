# Sourced by the scripts. configure PRESET configures a preset of CMakePresets.json in its
# build folder. A folder that an earlier set-up configured otherwise (another generator,
# which CMake will not change) is configured afresh; its object files are reused where
# they still fit.
configure() {
  if ! cmake --preset "$1" >/dev/null 2>&1; then
    echo "Configuring the preset $1 afresh" >&2
    cmake --preset "$1" --fresh >/dev/null
  fi
}
