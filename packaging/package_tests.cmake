# Tests of the install tree and of the .deb (label "package"). The .deb is
# made once into a scratch folder by a fixture, then checked, unpacked and
# started, and passed through lintian.
set(scratch "${CMAKE_BINARY_DIR}/package-tests")
set(deb "${scratch}/deb/quorvel_${PROJECT_VERSION}_${QUORVEL_DEB_ARCH}.deb")

add_test(NAME package_install_tree
  COMMAND sh "${CMAKE_CURRENT_SOURCE_DIR}/check_install_tree.sh"
          "${CMAKE_BINARY_DIR}" "${scratch}/install-tree" "${QUORVEL_APP_ID}")

add_test(NAME package_deb_build
  COMMAND cpack -G DEB --config "${CMAKE_BINARY_DIR}/CPackConfig.cmake" -B "${scratch}/deb")
set_tests_properties(package_deb_build PROPERTIES FIXTURES_SETUP quorvel_deb)

add_test(NAME package_deb_control
  COMMAND sh "${CMAKE_CURRENT_SOURCE_DIR}/check_deb.sh" "${deb}" "${QUORVEL_APP_ID}")

# lintian leaves a temporary file of its own behind (mldbm-elf-*): it gets a
# temporary folder in the build tree, removed once it is done.
add_test(NAME package_deb_lintian
  COMMAND sh -c "mkdir -p \"$1\" && t=$(mktemp -d \"$1/lintian.XXXXXX\") && status=0 &&
                 TMPDIR=\"$t\" lintian --fail-on error,warning \"$2\" || status=$?; rm -rf \"$t\"; exit $status"
          lintian "${scratch}/tmp" "${deb}")

# Unpacked into a scratch root (dpkg-deb -x) and started under its own X
# server: the installed program opens its window, finds its help file and exits.
add_test(NAME package_deb_starts
  COMMAND Python3::Interpreter "${PROJECT_SOURCE_DIR}/tests/e2e/installed_package.py"
          --deb "${deb}" --root "${scratch}/root"
          --program "${scratch}/root/usr/games/quorvel"
          --pictures "${PROJECT_SOURCE_DIR}/resources/pictures"
          --artifacts "${CMAKE_BINARY_DIR}/e2e-artifacts"
          --name package_deb_starts)

set_tests_properties(package_deb_control package_deb_lintian package_deb_starts
  PROPERTIES FIXTURES_REQUIRED quorvel_deb)
set_tests_properties(package_install_tree package_deb_build package_deb_control
  package_deb_lintian package_deb_starts PROPERTIES LABELS package TIMEOUT 120)
