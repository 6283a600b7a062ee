#!/usr/bin/env bash
# Reference sheets: every style of an effect app at its seeded defaults and with three of its
# built-in presets (first, middle and last by name), on a person, an animal and a landscape, at
# fit size and as 100 % crops of the full-size render, beside the nearest open-source peers (G'MIC,
# GEGL, OpenCV, ImageMagick) doing the same kind of effect. One JPEG per app, so a reviewer sees
# every style at a glance. Built by the reference_sheets target:
#
#   reference_sheets.sh HARNESS OPENCV_PEER OUT_FOLDER [APP_KEY ...]
#
# Presets are installed into a home of the run's own and loaded by the render harness as the
# window loads them. CORVELLA_SHEET_JOBS renders in parallel (default 4). A photograph or a peer
# program that is missing is left out with a note on the sheet.
set -euo pipefail

harness="$1" cvpeer="$2" out="$3"
shift 3
jobs="${CORVELLA_SHEET_JOBS:-4}"
mkdir -p "$out"
work="$(mktemp -d "${TMPDIR:-/tmp}/corvella-sheets.XXXXXX")"
trap 'rm -rf "$work"' EXIT
export HOME="$work/home"
mkdir -p "$HOME"

# name|file|crop centre as fractions of the width and height (a face, an eye, a textured part)
photos=(
  "person|/usr/lib/python3/dist-packages/skimage/data/astronaut.png|0.45|0.22"
  "animal|/usr/share/backgrounds/mate/nature/LadyBird.jpg|0.69|0.53"
  "landscape|/usr/share/backgrounds/mate/nature/Dune.jpg|0.55|0.40"
)
crop=320 # pixels of the full-size render, shown 1 : 1
# The labels' font: ImageMagick's default (Helvetica) is often not installed, and a label it
# cannot draw would end the run with no sheet.
font="$(fc-match -f '%{file}' sans 2>/dev/null || true)"
[ -f "$font" ] || font=DejaVu-Sans
fit=420  # the fit-size render, scaled into this square
rowsPerSheet=24

# The nearest peers of each app: "label|command" with {in} and {out}.
peersOf() {
  case "$1" in
    Ondelle|Sumivo) echo "OpenCV stylization|$cvpeer stylize {in} {out}" ;;
    Zeppik) echo "G'MIC cartoon|gmic {in} cartoon , -o {out}"
            echo "OpenCV cartoon recipe|$cvpeer cartoon {in} {out}" ;;
    Slatewise) echo "G'MIC sketchbw, negated|gmic {in} sketchbw , negate -o {out}" ;;
    Starkmono) echo "G'MIC stencilbw|gmic {in} stencilbw , -o {out}" ;;
    Scuffora) echo "ImageMagick: desaturated, multiplied by fractal noise|convert {in} -modulate 100,55 ( +clone -seed 7 +noise Random -blur 0x3 -colorspace gray -auto-level -level 30%,100% ) -compose multiply -composite {out}" ;;
    Tesserin) echo "GEGL cubism|gegl {in} -o {out} -- gegl:cubism tile-size=20" ;;
    Kirepo) echo "ImageMagick: Kuwahara, posterized|convert {in} -kuwahara 4 -posterize 6 {out}" ;;
    Farglow) echo "ImageMagick: red and green swapped|convert {in} -channel-fx red<=>green {out}" ;;
    Oil) echo "GEGL oilify|gegl {in} -o {out} -- gegl:oilify mask-radius=5"
         echo "OpenCV xphoto oilPainting|$cvpeer oil {in} {out}" ;;
    Sketch) echo "OpenCV pencilSketch|$cvpeer pencil {in} {out}"
            echo "G'MIC pencilbw|gmic {in} pencilbw , -o {out}" ;;
    Dotsplash) echo "G'MIC halftone|gmic {in} halftone , -o {out}"
               echo "GEGL newsprint|gegl {in} -o {out} -- gegl:newsprint" ;;
    Visagio) echo "OpenCV xphoto oilPainting|$cvpeer oil {in} {out}"
             echo "OpenCV detailEnhance|$cvpeer detail {in} {out}" ;;
    Drizzmo) echo "ImageMagick: motion-blurred noise screened|convert {in} ( +clone -seed 7 +noise Random -colorspace gray -threshold 96% -motion-blur 0x12+75 -auto-level ) -compose screen -composite {out}" ;;
    Amorette) echo "GEGL softglow|gegl {in} -o {out} -- gegl:softglow"
              echo "G'MIC glow|gmic {in} glow 2 -o {out}" ;;
    Lumistep) echo "GEGL fattal02|gegl {in} -o {out} -- gegl:fattal02"
              echo "OpenCV detailEnhance|$cvpeer detail {in} {out}" ;;
    Flurrow) echo "ImageMagick: blurred noise flakes screened|convert {in} ( +clone -seed 7 +noise Random -colorspace gray -threshold 98% -blur 0x1.2 -auto-level ) -compose screen -composite {out}" ;;
    Patinara) echo "G'MIC old_photo|gmic {in} old_photo -o {out}"
              echo "ImageMagick: sepia and vignette|convert {in} -sepia-tone 80% -background black -vignette 0x80 {out}" ;;
  esac
}

# A job line: kind, tile file, photo file, crop fractions, then the render command.
jobFile="$work/jobs"
: >"$jobFile"
addJob() { printf '%s\t%s\t%s\t%s\t%s\t%s\n' "$@" >>"$jobFile"; }

# One tile: the fit render scaled into the fit square, or the 100 % crop of the full render.
runJob() {
  local kind="$1" tile="$2" photo="$3" fx="$4" fy="$5" command="$6"
  local raw="${tile%.*}.raw.png"
  if ! eval "$command" >/dev/null 2>&1 || [ ! -s "$raw" ]; then
    convert -size "${crop}x${crop}" xc:'#404040' -font "$font" -fill white -gravity center -annotate 0 'failed' "$tile"
    return 0
  fi
  if [ "$kind" = fit ]; then
    convert "$raw" -background '#ff00ff' -flatten -resize "${fit}x${fit}" "$tile"
  else
    local w h
    read -r w h < <(identify -format '%w %h' "$raw")
    local cw=$((crop < w ? crop : w)) ch=$((crop < h ? crop : h))
    local x y
    x=$(awk -v f="$fx" -v w="$w" -v c="$cw" 'BEGIN { x = int(f * w - c / 2); if (x < 0) x = 0; if (x > w - c) x = w - c; print x }')
    y=$(awk -v f="$fy" -v h="$h" -v c="$ch" 'BEGIN { y = int(f * h - c / 2); if (y < 0) y = 0; if (y > h - c) y = h - c; print y }')
    convert "$raw" -background '#ff00ff' -flatten -crop "${cw}x${ch}+${x}+${y}" +repage "$tile"
  fi
  rm -f "$raw"
}
export -f runJob
export crop fit font

quoted() { printf '%q' "$1"; }

# The rows of one app, each "label|tile prefix", in sheet order.
rowsFile="$work/rows"
: >"$rowsFile"
apps=("$@")
[ ${#apps[@]} -gt 0 ] || mapfile -t apps < <("$harness" --list-styles | cut -d' ' -f1)

for app in "${apps[@]}"; do
  styles=$("$harness" --list-styles | awk -v a="$app" '$1 == a { $1 = ""; print }')
  [ -n "$styles" ] || { echo "no app $app" >&2; continue; }
  for style in $styles; do
    mapfile -t presets < <("$harness" --style "$style" --list-presets)
    n=${#presets[@]}
    looks=("defaults|")
    for index in 0 $((n / 2)) $((n - 1)); do
      [ "$n" -gt 0 ] || break
      entry="${presets[$index]}"
      case " ${looks[*]} " in *"|$entry "*) continue ;; esac
      looks+=("$(basename "${entry%.pre}")|$entry")
    done
    for look in "${looks[@]}"; do
      label="${look%%|*}" preset="${look#*|}"
      prefix="$work/tiles/$app/$style.$(echo "$label" | tr -c 'A-Za-z0-9\n' '_')"
      mkdir -p "$(dirname "$prefix")"
      echo "$app|$style · $label|$prefix" >>"$rowsFile"
      for p in "${photos[@]}"; do
        IFS='|' read -r pname pfile fx fy <<<"$p"
        [ -f "$pfile" ] || continue
        options="--style $style --in $(quoted "$pfile")"
        [ -z "$preset" ] || options+=" --preset $(quoted "$preset")"
        addJob fit "$prefix.$pname.fit.png" "$pfile" "$fx" "$fy" \
          "$(quoted "$harness") $options --out $(quoted "$prefix.$pname.fit.raw.png")"
        addJob crop "$prefix.$pname.crop.png" "$pfile" "$fx" "$fy" \
          "$(quoted "$harness") $options --full --out $(quoted "$prefix.$pname.crop.raw.png")"
      done
    done
  done
  while IFS='|' read -r plabel pcommand; do
    [ -n "$plabel" ] || continue
    prefix="$work/tiles/$app/peer.$(echo "$plabel" | tr -c 'A-Za-z0-9\n' '_')"
    echo "$app|peer: $plabel|$prefix" >>"$rowsFile"
    for p in "${photos[@]}"; do
      IFS='|' read -r pname pfile fx fy <<<"$p"
      [ -f "$pfile" ] || continue
      # The peer sees the fit-size picture for the fit tile and the photograph for the crop.
      small="$work/tiles/$app/$pname.fit-input.png"
      [ -f "$small" ] || convert "$pfile" -resize '1500x1500>' "$small"
      for kind in fit crop; do
        in="$pfile"
        [ "$kind" = fit ] && in="$small"
        raw="$prefix.$pname.$kind.raw.png"
        command="${pcommand//\{in\}/$(quoted "$in")}"
        command="${command//\{out\}/$(quoted "$raw")}"
        command="${command//(/\\(}"
        command="${command//)/\\)}"
        command="${command//<=>/\\<=\\>}"
        addJob "$kind" "$prefix.$pname.$kind.png" "$pfile" "$fx" "$fy" "$command"
      done
    done
  done < <(peersOf "$app")
done

echo "$(wc -l <"$jobFile") renders with $jobs at a time" >&2
runJobLine() {
  local kind tile photo fx fy command
  IFS=$'\t' read -r kind tile photo fx fy command <<<"$1"
  runJob "$kind" "$tile" "$photo" "$fx" "$fy" "$command"
}
export -f runJobLine
tr '\n' '\0' <"$jobFile" | xargs -0 -n 1 -P "$jobs" bash -c 'runJobLine "$1"' _

# One row: its label, then per photograph the fit tile and the 100 % crop.
for app in "${apps[@]}"; do
  rows=()
  while IFS='|' read -r rapp label prefix; do
    [ "$rapp" = "$app" ] || continue
    tiles=()
    for p in "${photos[@]}"; do
      IFS='|' read -r pname pfile fx fy <<<"$p"
      [ -f "$prefix.$pname.fit.png" ] && tiles+=("$prefix.$pname.fit.png" "$prefix.$pname.crop.png")
    done
    row="$prefix.row.png"
    montage "${tiles[@]}" -tile "${#tiles[@]}x1" -geometry "${fit}x${fit}>+4+4" -background '#202020' "$row.tiles.png"
    convert "$row.tiles.png" -background '#202020' -font "$font" -fill white -pointsize 18 -gravity northwest \
      -splice 0x30 -annotate +8+4 "$label" "$row"
    rows+=("$row")
  done <"$rowsFile"
  [ ${#rows[@]} -gt 0 ] || continue
  missing=""
  for p in "${photos[@]}"; do
    IFS='|' read -r pname pfile fx fy <<<"$p"
    [ -f "$pfile" ] && missing+="$pname: $(basename "$pfile")   " || missing+="$pname: missing ($pfile)   "
  done
  # A long sheet is cut into parts of at most rowsPerSheet rows: a single tall image passes the
  # pixel-cache height limit of ImageMagick's usual resource policy.
  parts=$(( (${#rows[@]} + rowsPerSheet - 1) / rowsPerSheet ))
  for ((part = 0; part < parts; ++part)); do
    sheet="$out/$app.jpg" title="$app"
    if [ "$parts" -gt 1 ]; then
      sheet="$out/$app-$((part + 1)).jpg" title="$app, part $((part + 1)) of $parts"
    fi
    convert "${rows[@]:part * rowsPerSheet:rowsPerSheet}" -append -background '#202020' -font "$font" -fill white \
      -pointsize 22 -gravity northwest -splice 0x40 \
      -annotate +8+8 "$title — per photograph: fit size, then a 100 %% crop of the full-size render.   $missing" \
      -quality 88 "$sheet"
    echo "$sheet" >&2
  done
done
