# A compiler launcher (CMAKE_CXX_COMPILER_LAUNCHER) for a second build of the same sources with
# the same flags and another install layout: an object the first build, REUSE_BUILD, has made
# already is copied from it, with its dependency file, instead of compiled again. Only what the
# layout changes, the sources compiled with the data folder's place, is compiled anew.
# Run as: sh reuse-objects.sh COMPILER ARGUMENTS...
out=
prev=
for arg in "$@"; do
    [ "$prev" = -o ] && out=$arg
    prev=$arg
done
case "$*" in
*BOUNCERO_DATA_FROM_PROGRAM*) exec "$@" ;;
esac
if [ -n "$REUSE_BUILD" ] && [ -n "$out" ] && [ -f "$REUSE_BUILD/$out" ]; then
    if cp "$REUSE_BUILD/$out" "$out"; then
        [ ! -f "$REUSE_BUILD/$out.d" ] || cp "$REUSE_BUILD/$out.d" "$out.d"
        exit 0
    fi
fi
exec "$@"
