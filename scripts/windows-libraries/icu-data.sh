# ICU's data library with only what converting needs: every converter and the table of
# their names and aliases. The character properties and the composition that the program
# also uses are built into ICU's common library. It is made from the data package in
# ICU's source by the build machine's ICU tools, with no build of ICU.
source_package=icu
host_packages=(icu-devtools)

build_library() {
  local package=("$1"/source/data/in/icudt*l.dat) name
  name=$(basename "${package[0]}" l.dat)
  icupkg -l "${package[0]}" | grep -v -E '^[^/]*\.cnv$|^cnvalias\.icu$' >"$build/left-out.txt"
  mkdir "$build/kept"
  icupkg -r "$build/left-out.txt" "${package[0]}" "$build/kept/${name}l.dat"
  # The data as one exported symbol, as ICU's own build makes it for MinGW.
  genccode -a gcc-mingw64 -e "$name" -d "$build" "$build/kept/${name}l.dat"
  $triple-gcc-posix -c "$build/${name}l_dat.S" -o "$build/${name}l_dat.o"
  install -d "$stage$prefix/bin" "$stage$prefix/lib"
  $triple-gcc-posix -shared -mthreads -o "$stage$prefix/bin/$name.dll" "$build/${name}l_dat.o" \
    -Wl,--out-implib="$stage$prefix/lib/libicudt.dll.a"
}
