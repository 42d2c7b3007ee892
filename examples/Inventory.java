// Inventory.java - keeps stock counts and reports items that run low.
import java.util.Map;
import java.util.TreeMap;

public class Inventory {
    private final Map<String, Integer> stock = new TreeMap<>();

    /* Adds count pieces of item; a negative count takes them away. */
    public void add(String item, int count) {
        stock.merge(item, count, Integer::sum);
    }

    public int lowItems(int limit) {
        int low = 0;
        for (Map.Entry<String, Integer> e : stock.entrySet()) {
            if (e.getValue() < limit) {
                System.out.println("low: " + e.getKey() + '\t' + e.getValue());
                low++;
            }
        }
        return low;
    }

    public static void main(String[] args) {
        Inventory inv = new Inventory();
        inv.add("bolts", 40);
        inv.add("nuts", 3);
        System.exit(inv.lowItems(10) > 0 ? 1 : 0);
    }
}
