// The circular flag of each country of the phone field, bundled with the page (no outside
// request: an outside flag service would learn the user's address and fail offline).
import fr from 'circle-flags/flags/fr.svg?url';
import be from 'circle-flags/flags/be.svg?url';
import ch from 'circle-flags/flags/ch.svg?url';
import lu from 'circle-flags/flags/lu.svg?url';
import de from 'circle-flags/flags/de.svg?url';
import es from 'circle-flags/flags/es.svg?url';
import it from 'circle-flags/flags/it.svg?url';
import gb from 'circle-flags/flags/gb.svg?url';
import pt from 'circle-flags/flags/pt.svg?url';
import nl from 'circle-flags/flags/nl.svg?url';
import at from 'circle-flags/flags/at.svg?url';
import ie from 'circle-flags/flags/ie.svg?url';
import pl from 'circle-flags/flags/pl.svg?url';
import cz from 'circle-flags/flags/cz.svg?url';
import dk from 'circle-flags/flags/dk.svg?url';
import se from 'circle-flags/flags/se.svg?url';
import no from 'circle-flags/flags/no.svg?url';
import fi from 'circle-flags/flags/fi.svg?url';
import gr from 'circle-flags/flags/gr.svg?url';
import ro from 'circle-flags/flags/ro.svg?url';
import us from 'circle-flags/flags/us.svg?url';
import ca from 'circle-flags/flags/ca.svg?url';
import ma from 'circle-flags/flags/ma.svg?url';
import tn from 'circle-flags/flags/tn.svg?url';
import dz from 'circle-flags/flags/dz.svg?url';

/** The flag image address of each phone country, by region code. */
export const PHONE_COUNTRY_FLAGS: Readonly<Record<string, string>> = {
  FR: fr, BE: be, CH: ch, LU: lu, DE: de, ES: es, IT: it, GB: gb, PT: pt, NL: nl, AT: at, IE: ie, PL: pl, CZ: cz, DK: dk, SE: se, NO: no, FI: fi, GR: gr, RO: ro, US: us, CA: ca, MA: ma, TN: tn, DZ: dz,
};
